// kestrix-bench-cut: the words of every line of a GBK file, for bench/run to
// hold against jieba. Reads FILE (CR LF or LF) and writes one line per
// keyword to stdout: its words in GBK joined by "|".
#include <cstdio>
#include <string>

#include "platform/file_util.h"
#include "search/words/segmenter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: kestrix-bench-cut FILE\n", stderr);
    return 2;
  }
  std::string error, text;
  const auto table = kx::WordTable::loadBesideProgram(&error);
  if (!table) {
    std::fprintf(stderr, "kestrix-bench-cut: %s\n", error.c_str());
    return 1;
  }
  if (!kx::readWholeFile(argv[1], text)) {
    std::fprintf(stderr, "kestrix-bench-cut: cannot read %s\n", argv[1]);
    return 1;
  }
  kx::Segmenter segmenter(*table);
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string joined;
    for (const std::string& w : segmenter.words(line)) joined += (joined.empty() ? "" : "|") + w;
    out += joined + "\n";
    pos = end + 1;
  }
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
