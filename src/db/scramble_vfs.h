// The scrambled database files: a SQLite file layer over the system's default one that XORs every
// byte read and written with one key byte while the current workspace's scrambled flag is set
// (database, journals and temporary files alike), and "EncryptDB"'s conversion of a plain file.
#pragma once
#include <cstdint>
#include <string>

namespace yorv::db {

constexpr uint8_t kScrambleKey = 0xA7;
constexpr const char* kScrambleVfsName = "yorv-scramble";
constexpr size_t kScrambleBlock = 32768; // the conversion's block and the sniffed head

// Registers the file layer with SQLite (once; not as the default). Connections of the workspace
// open through it by name.
void RegisterScrambleVfs();

// XORs each byte with the key.
void ScrambleBytes(void* data, size_t n);

// Converts the plain SQLite file at path (it starts with "SQLi") to its scrambled form: the copy
// is written beside it, synced and renamed over it, so the file is always whole in one form or
// the other. A file that is not plain is left as it is. 1, or 0 with "Unable to open DB." or the
// reason the copy failed.
int ScrambleDatabaseFile(const std::string& path, std::string& msg);

} // namespace yorv::db
