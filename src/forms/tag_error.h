// The tag-error screen as data for the painter: what a page that failed to parse shows instead
// of its objects and text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr int32_t kErrorScreenMargin = 10;  // the URL sits at (10, 10)
constexpr int32_t kErrorScreenFont = 3;
constexpr const char* kTagErrorNear = "Tag Error Near ";

struct ErrorScreenText {
  int32_t x = 0, y = 0; // page coordinates of the text's top left
  int32_t font = kErrorScreenFont;
  std::string text;
  int32_t boxWidth = 0; // > 0: wrapped at this width inside a box
};

// The URL, "Tag Error Near " two lines lower, and the excerpt boxed below it. Empty when the page
// has not failed.
std::vector<ErrorScreenText> TagErrorScreen(const AppContext& c);

} // namespace yorv::forms
