// A small pull reader of XML as spreadsheet files hold it: elements,
// attributes and text, read piece by piece from a source so that a sheet of a
// million rows is never held whole. No DTDs, no namespaces beyond dropping
// prefixes: element and attribute names are compared by their local part.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kx {

class XmlReader {
 public:
  // Fills buf with up to capacity bytes; returns how many, 0 at the end, or
  // -1 on a read error.
  using Source = std::function<long(char* buf, std::size_t capacity)>;

  enum Token { StartElement, EndElement, Text, End, Error };

  explicit XmlReader(Source source) : source_(std::move(source)) {}

  // Moves to the next piece. An empty element <a/> gives StartElement then
  // EndElement. Comments, processing instructions and declarations are
  // passed over; CDATA is Text. Returns End after the last byte and Error on
  // markup left open or a failed read (then End for ever after).
  Token next();

  // The local name of the element just started or ended.
  std::string_view name() const { return name_; }
  // The decoded value of the current start element's attribute with that
  // local name, or empty when it has none.
  std::string attribute(std::string_view localName) const;
  // Text: its characters with entities and character references decoded.
  const std::string& text() const { return text_; }

 private:
  // Makes sure at least n bytes stand from pos_ on, reading more as needed;
  // false when the source ends first.
  bool want(std::size_t n);
  // The offset of needle at or after pos_ + from, reading more as needed;
  // npos when the source ends without it.
  std::size_t find(std::string_view needle, std::size_t from);
  std::size_t findTagEnd();

  Source source_;
  std::string buf_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  bool done_ = false;
  bool pendingEnd_ = false;
  std::string name_;
  std::string attributes_;  // raw, between the name and the tag's end
  std::string text_;
};

// Appends text with XML's entities (&amp; &lt; &gt; &quot; &apos;) and
// character references (&#N; &#xH;) decoded; an unknown entity is kept as it is.
void appendXmlDecoded(std::string_view text, std::string& out);

}  // namespace kx
