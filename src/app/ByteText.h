#pragma once
// Cells, tokens and file names are bytes; only the screen needs text.

#include <QString>
#include <string>
#include <string_view>

namespace kelvane {

// UTF-8 when the bytes are valid UTF-8, otherwise Latin-1, so that every
// byte a user typed shows as some character and none is dropped.
QString TextFromBytes(std::string_view bytes);

// A path as the file system spells it, for the core's file functions.
std::string BytesFromPath(const QString& path);

}  // namespace kelvane
