#pragma once
// A field book as a text editor holds it, and back to the bytes of its
// file: the form of the file (its encoding, byte-order mark and line ends)
// is taken when it is opened and kept when it is saved.

#include <string>
#include <string_view>

namespace kelvane {

enum class LineEnd { Lf, CrLf, Cr };

struct FieldBookForm {
  bool utf8 = true;  // else Latin-1: the grid decodes bytes the same way
  bool byteOrderMark = false;
  LineEnd lineEnd = LineEnd::Lf;  // the file's first line end; LF when it has none
};

// The form of a file's bytes: UTF-8 when they are valid UTF-8, else Latin-1.
FieldBookForm FormOf(std::string_view bytes);

// The text an editor shows, as UTF-8 with every line end an LF (a CR LF
// pair is one end, a lone CR another), without the byte-order mark. A file
// that ends in a line end shows an empty last line, as editors show it.
std::string EditorText(std::string_view bytes, const FieldBookForm& form);

// The bytes of an editor's text (UTF-8, LF line ends) in the book's form.
// False when the form's encoding cannot hold a character of the text:
// `error` then names the first line that holds one, and `bytes` have '?'
// in its place.
bool EncodeFieldBook(std::string_view editorText, const FieldBookForm& form, std::string& bytes, std::string& error);

}  // namespace kelvane
