// How kestrix-cli reads the lists it is given (--queries, --exclude, pack's
// files): the encoding when detection must be overruled, and for .csv and
// .xlsx files the column and the sheet.
#pragma once

#include <optional>
#include <string>

#include "sheet/list_reader.h"

namespace kx::cli {

struct ListOptions {
  std::optional<TextEncoding> encoding;  // unset: detected per file
  std::string column;
  std::string sheet;
};

// The help lines of the options below.
extern const char kListOptionsHelp[];

// Whether a names one of --encoding, --column, --sheet.
bool isListOption(const std::string& a);

// Sets the list option a to v; an exit code for a bad value.
std::optional<int> setListOption(const std::string& a, const std::string& v, ListOptions& o);

// The source of path read under o.
ListSource listSource(const std::string& path, const ListOptions& o);

// Reads the list at path into distinct words, printing on stderr what was
// found (encoding, column, lines with spaces cut, repeats) and every line
// left out. nullopt with the exit code in *code when it cannot be read.
std::optional<WordList> readCliList(const std::string& path, const ListOptions& o, int* code);

// Prints the summary line of a reading of path on stderr.
void reportList(const std::string& path, const ListReport& r, std::int64_t keywords);

}  // namespace kx::cli
