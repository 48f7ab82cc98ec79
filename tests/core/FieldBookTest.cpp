// A field book through the editor and back: an unedited text is the file's
// bytes again, whatever its encoding, line ends, last line end and mark.

#include <gtest/gtest.h>

#include "document/FieldBook.h"
#include "records/Utf8.h"

namespace kelvane {
namespace {

// Each case runs both ways: FormOf judges the bytes, EditorText turns them into editor text under
// that form, and EncodeFieldBook under the same form has to give back the very bytes.
TEST(FieldBook, TheEditorsTextGivesTheFileBack) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;  // as the editor shows it, UTF-8
    // What FormOf has to find. Text of plain ASCII and an empty file count as UTF-8; a lone byte
    // such as E9, which is no valid UTF-8 sequence, makes the book Latin-1.
    bool utf8;
  };
  const Case cases[] = {
      {"UTF-8, LF", "NS60E R30N N # caf\xC3\xA9\nEW30N R20E S\n", "NS60E R30N N # caf\xC3\xA9\nEW30N R20E S\n", true},
      {"Latin-1, CR LF", "NS60E R30N N # caf\xE9\r\n", "NS60E R30N N # caf\xC3\xA9\n", false},
      {"CR", "# a\rNS60E R30N N\r", "# a\nNS60E R30N N\n", true},
      {"no last line end", "NS60E R30N N\r\nEW30N R20E S", "NS60E R30N N\nEW30N R20E S", true},
      {"byte-order mark", "\xEF\xBB\xBFNS60E R30N N\r\n", "NS60E R30N N\n", true},
      {"empty", "", "", true},
      {"Latin-1 controls", "# \x85\xA0\xFF\n", "# \xC2\x85\xC2\xA0\xC3\xBF\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FieldBookForm form = FormOf(c.bytes);
    EXPECT_EQ(form.utf8, c.utf8);
    EXPECT_EQ(EditorText(c.bytes, form), c.text);
    std::string bytes, error;
    EXPECT_TRUE(EncodeFieldBook(c.text, form, bytes, error));
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST(FieldBook, MixedLineEndsReadAsTheLoadReadsThem) {
  const std::string bytes = "a\r\nb\nc\rd\n\re";
  const FieldBookForm form = FormOf(bytes);
  // A form holds one line end for the whole book, so a mixed file is not given back byte for byte:
  // the edited text below is saved with CR LF throughout.
  EXPECT_EQ(form.lineEnd, LineEnd::CrLf);
  EXPECT_EQ(EditorText(bytes, form), "a\nb\nc\nd\n\ne");  // an LF CR pair encloses an empty line
  std::string saved, error;
  ASSERT_TRUE(EncodeFieldBook("a\nb", form, saved, error));
  EXPECT_EQ(saved, "a\r\nb");
}

TEST(FieldBook, ALatin1BookRefusesACharacterItCannotHold) {
  const FieldBookForm form = FormOf("# caf\xE9\n");
  ASSERT_FALSE(form.utf8);
  std::string bytes, error;
  EXPECT_FALSE(EncodeFieldBook("# caf\xC3\xA9\nNS60E R30N N # \xCE\xA9 \xCE\xA9\n", form, bytes, error));
  EXPECT_EQ(error, "Line 2 holds a character that the field book's encoding (Latin-1) cannot hold; the file is not saved.");
  EXPECT_EQ(bytes, "# caf\xE9\nNS60E R30N N # ? ?\n");
  // UTF-8 holds everything.
  EXPECT_TRUE(EncodeFieldBook("# \xCE\xA9\n", FormOf("# a\n"), bytes, error));
  EXPECT_EQ(bytes, "# \xCE\xA9\n");
}

TEST(FieldBook, Utf8Validity) {
  // The refused sequences are, in order, an overlong form, a surrogate, a code point above
  // U+10FFFF, a lead byte without its continuation, and Latin-1 letters.
  const std::pair<std::string, bool> cases[] = {
      {"ascii", true},       {"\xC3\xA9", true},         {"\xF0\x9F\x98\x80", true}, {"\xC0\xAF", false},
      {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\xC3", false},           {"\xE9t\xE9", false},
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(IsValidUtf8(bytes), valid) << bytes;
}

}  // namespace
}  // namespace kelvane
