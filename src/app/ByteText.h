#pragma once
// Cells, tokens and file names are bytes; only the screen needs text.

#include <QString>
#include <string>
#include <string_view>

namespace kelvane {

// UTF-8 when the bytes are valid UTF-8, otherwise Latin-1, so that every
// byte a user typed shows as some character and none is dropped.
QString TextFromBytes(std::string_view bytes);

// A line of the source view as the bytes the core reads: UTF-8, or
// Latin-1 ('?' for what Latin-1 cannot hold).
std::string LineBytes(const QString& line, bool utf8);

// The position in `line` of the character at byte offset `offset` of its
// bytes (LineBytes); the line's length past its end.
int PositionOfByte(const QString& line, std::size_t offset, bool utf8);

// A path as the file system spells it, for the core's file functions.
std::string BytesFromPath(const QString& path);

// The window's message for a save that failed: "Cannot write the file NAME:
// REASON", NAME the part of `path` after its last '/'; without a reason, its start.
QString CannotWriteMessage(const std::string& path);
QString CannotWriteMessage(const std::string& path, std::string_view reason);

}  // namespace kelvane
