// Opening an application bundle, the close routine and the orderly shutdown.
#pragma once
#include <string_view>

namespace yorv {

struct AppContext;

constexpr int kMaxOpenBundleFiles = 200;
constexpr const char* kDefaultBundle = "\\temp\\yorvrun.bdb"; // opened for an empty path

// Opens the bundle at path (mode as for the container: 0 existing, 1 create, 2 read-only) and
// sets the application up: workspace, global style sheet, configuration, fonts and icons.
// Returns 1 on success, else the container's result.
int OpenApplication(AppContext& c, std::string_view path, int mode);

// Sets the quit flag; shows the pending error, if any, in a message box titled "Error".
void CloseRoutine(AppContext& c);

// Stops the workers and releases every subsystem, in order. The context itself stays.
void Shutdown(AppContext& c);

} // namespace yorv
