// kestrix-cli dump: writes one letter file deciphered, byte for byte.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "platform/file_identity.h"
#include "platform/file_util.h"
#include "platform/native_file.h"
#include "platform/cipher_file.h"
#include "platform/store_password.h"
#include "search/store/keyword_store.h"

namespace kx::cli {
namespace {

constexpr char kHelp[] =
    "usage: kestrix-cli dump [--data DIR] [--category product|store] --letter A..Z|0-9 [--output FILE]\n"
    "\n"
    "Writes the deciphered content of one letter file (GBK, as stored) to FILE or standard output.\n";

}  // namespace

int runDumpCommand(int argc, char** argv) {
  ArgReader args(argc, argv);
  std::string error, dataDir, output;
  KeywordCategory category = KeywordCategory::ProductWords;
  // 0 means no letter was given. It is checked after parsing, because --letter is required and all
  // is refused.
  int letter = 0;
  while (args.more()) {
    std::string a = args.next();
    if (a == "--help") {
      std::fputs(kHelp, stdout);
      return kExitOk;
    }
    if (a != "--data" && a != "--category" && a != "--letter" && a != "--output")
      return fail(kExitUsage, "unknown argument '" + a + "' (try kestrix-cli dump --help)");
    auto v = args.value(a, &error);
    if (!v) return fail(kExitUsage, error);
    if (a == "--data") dataDir = *v;
    if (a == "--output") output = *v;
    if (a == "--category") {
      auto c = parseCategory(*v);
      if (!c) return fail(kExitUsage, "--category takes product or store, not '" + *v + "'");
      category = *c;
    }
    if (a == "--letter") {
      auto l = parseLetter(*v);
      if (!l || *l == kAllIndex) return fail(kExitUsage, "--letter takes A..Z or 0-9, not '" + *v + "'");
      letter = *l;
    }
  }
  if (letter == 0) return fail(kExitUsage, "--letter is required");
  if (dataDir.empty()) dataDir = executableDir();

  const std::string path = letterFilePath(dataDir, category, letter);
  // Writing the output over the letter file being read is refused.
  if (!output.empty() && sameFileAmong(output, {path}))
    return fail(kExitIo, "will not write " + output + ": it is " + path + ", which dump reads");
  CipherFile in;
  if (!in.open(path, storePassword())) return fail(kExitIo, path + ": missing, unreadable or not a keyword file");
  // Decided before opening, so that only a file this dump creates is removed on failure.
  const bool outputIsNew = !output.empty() && !fileExists(output);
  std::FILE* out = output.empty() ? stdout : openStdioFile(output, "wb");
  if (!out) return fail(kExitIo, "cannot create " + output + ": " + std::strerror(errno));
  // A 1 MiB buffer. The loop stops at the first short write, or when read returns 0 at the end or
  // on an error.
  std::vector<char> buf(1 << 20);
  bool written = true;
  for (std::size_t got; written && (got = in.read(buf.data(), buf.size())) > 0;)
    written = std::fwrite(buf.data(), 1, got, out) == got;
  // errno is taken right after the failed write, before the flush or close below can change it.
  int writeError = written ? 0 : errno;
  // Standard output is flushed and a file is closed. Their error counts only when every write
  // succeeded, so the first error is the one reported.
  if ((out == stdout ? std::fflush(out) : std::fclose(out)) != 0 && written) {
    written = false;
    writeError = errno;
  }
  const std::string where = output.empty() ? std::string("standard output") : output;
  int code = kExitOk;
  if (!written) {
    code = fail(kExitIo, "writing " + where + " failed: " + std::strerror(writeError));
  } else if (in.position() != in.length()) {
    code = fail(kExitIo, path + ": a read error cut it short; " + where + " lacks the rest");
  }
  // The removal is reported as a note with kExitOk, so the code stays the I/O error.
  if (code != kExitOk && outputIsNew && removeFile(output))
    fail(kExitOk, "removed " + output + ": the dump that made it did not finish");
  return code;
}

}  // namespace kx::cli
