/*
 * Pulls XML pieces out of a buffer that is filled from the source in 64 KiB reads. want() makes
 * bytes available, first erasing everything before pos_; find() and findTagEnd() scan for where
 * markup ends and call want() whenever they run out of bytes. next() reads one token at pos_,
 * stores its name, raw attributes or decoded text, and moves pos_ past it. attribute() parses the
 * stored attribute text only when asked. Because want() shifts the buffer, offsets are rebuilt
 * from pos_ after every call to it rather than kept.
 */
#include "sheet/xml_reader.h"

#include <charconv>

#include "text/gbk_codec.h"

namespace kx {
namespace {

constexpr std::size_t kChunk = 1 << 16;

// Drops a namespace prefix: "x:row" gives "row", and a name without a colon is returned whole.
std::string_view localName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void appendXmlDecoded(std::string_view text, std::string& out) {
  // Text between references is copied unchanged, and each pass handles the reference at the next
  // '&'; "a&amp;b&#x41;" gives "a&bA".
  for (std::size_t amp; (amp = text.find('&')) != std::string_view::npos;) {
    out.append(text.substr(0, amp));
    text.remove_prefix(amp);
    const std::size_t semi = text.find(';');
    const std::string_view entity = text.substr(1, semi == std::string_view::npos ? 0 : semi - 1);
    char32_t cp = 0;
    if (entity == "amp") cp = '&';
    else if (entity == "lt") cp = '<';
    else if (entity == "gt") cp = '>';
    else if (entity == "quot") cp = '"';
    else if (entity == "apos") cp = '\'';
    else if (entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x' || entity[1] == 'X';
      const std::string_view digits = entity.substr(hex ? 2 : 1);
      std::uint32_t value = 0;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
      // A reference counts only when every character is a digit and it names a Unicode scalar
      // value other than zero or a surrogate; otherwise cp stays 0.
      if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty() && value > 0 &&
          value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
        cp = value;
    }
    // Unknown, invalid or unterminated: keep the '&' and resume scanning just after it, so
    // "&nbsp;" is copied as it stands.
    if (cp == 0) {
      out += '&';
      text.remove_prefix(1);
      continue;
    }
    appendUtf8(cp, out);
    text.remove_prefix(semi + 1);
  }
  out.append(text);
}

bool XmlReader::want(std::size_t n) {
  while (buf_.size() - pos_ < n) {
    if (ended_) return false;
    // Erasing moves the unread bytes to the front, so any offset into buf_ taken before this call
    // is stale after it.
    if (pos_ > 0) {
      buf_.erase(0, pos_);
      pos_ = 0;
    }
    const std::size_t old = buf_.size();
    buf_.resize(old + kChunk);
    const long got = source_(buf_.data() + old, kChunk);
    // Zero or a negative count ends the source; a negative one also marks it failed, which next()
    // reports as Error.
    buf_.resize(old + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got <= 0) {
      ended_ = true;
      failed_ = got < 0;
    }
  }
  return true;
}

std::size_t XmlReader::find(std::string_view needle, std::size_t from) {
  for (;;) {
    const std::size_t at = std::string_view(buf_).find(needle, pos_ + from);
    if (at != std::string_view::npos) return at;
    const std::size_t have = buf_.size() - pos_;
    if (!want(have + 1)) return std::string_view::npos;
    // Resume where a match could still straddle the old end: with 10 bytes held and "-->" sought,
    // from becomes 8, so the bytes already ruled out are not searched again.
    from = have >= needle.size() ? have - needle.size() + 1 : 0;
  }
}

std::size_t XmlReader::findTagEnd() {
  char quote = 0;
  // A '>' inside a quoted attribute value does not end the tag.
  for (std::size_t i = pos_ + 1;; ++i) {
    if (i >= buf_.size()) {
      const std::size_t offset = i - pos_;
      if (!want(offset + 1)) return std::string_view::npos;
      // want() may have erased the bytes before pos_, so i is rebuilt from its offset.
      i = pos_ + offset;
    }
    const char c = buf_[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
}

XmlReader::Token XmlReader::next() {
  // The EndElement of <a/> comes on the call after its StartElement, with name_ still set from it.
  if (pendingEnd_) {
    pendingEnd_ = false;
    return EndElement;
  }
  for (;;) {
    if (done_) return End;
    if (!want(1)) {
      done_ = true;
      return failed_ ? Error : End;
    }
    if (buf_[pos_] != '<') {
      const std::size_t lt = find("<", 0);
      const std::size_t end = lt == std::string_view::npos ? buf_.size() : lt;
      text_.clear();
      appendXmlDecoded(std::string_view(buf_).substr(pos_, end - pos_), text_);
      pos_ = end;
      return Text;
    }
    if (!want(2)) return done_ = true, Error;
    const char second = buf_[pos_ + 1];
    if (second == '?' || second == '!') {
      std::string_view close = second == '?' ? "?>" : ">";
      bool cdata = false;
      // Comments end at "-->" and CDATA at "]]>", others at "?>" or ">"; the search starts past
      // the first two characters.
      if (want(4) && std::string_view(buf_).substr(pos_, 4) == "<!--") close = "-->";
      else if (want(9) && std::string_view(buf_).substr(pos_, 9) == "<![CDATA[") close = "]]>", cdata = true;
      const std::size_t at = find(close, 2);
      if (at == std::string_view::npos) return done_ = true, Error;
      // CDATA text is taken raw, without entity decoding.
      if (cdata) text_.assign(buf_, pos_ + 9, at - pos_ - 9);
      pos_ = at + close.size();
      if (cdata) return Text;
      continue;
    }
    const std::size_t gt = findTagEnd();
    if (gt == std::string_view::npos) return done_ = true, Error;
    std::string_view tag = std::string_view(buf_).substr(pos_ + 1, gt - pos_ - 1);
    pos_ = gt + 1;
    const bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    const bool empty = !closing && !tag.empty() && tag.back() == '/';
    if (empty) tag.remove_suffix(1);
    std::size_t nameEnd = 0;
    while (nameEnd < tag.size() && !isSpace(tag[nameEnd])) ++nameEnd;
    name_ = localName(tag.substr(0, nameEnd));
    attributes_ = tag.substr(nameEnd);
    pendingEnd_ = empty;
    return closing ? EndElement : StartElement;
  }
}

std::string XmlReader::attribute(std::string_view wanted) const {
  std::string_view rest = attributes_;
  for (;;) {
    // Walks name=value pairs in order, with either quote mark around a value; the first pair whose
    // local name matches wins.
    const std::size_t eq = rest.find('=');
    if (eq == std::string_view::npos) return {};
    std::string_view name = rest.substr(0, eq);
    while (!name.empty() && isSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
    std::size_t open = eq + 1;
    while (open < rest.size() && isSpace(rest[open])) ++open;
    // A malformed or absent attribute reads as empty, the same as an empty value.
    if (open >= rest.size()) return {};
    const char quote = rest[open];
    const std::size_t close = rest.find(quote, open + 1);
    if (close == std::string_view::npos) return {};
    if (localName(name) == wanted) {
      std::string value;
      appendXmlDecoded(rest.substr(open + 1, close - open - 1), value);
      return value;
    }
    rest.remove_prefix(close + 1);
  }
}

}  // namespace kx
