/*
 * Reads and writes values in one ConfigStore section, converting between Qt's UTF-16 text and the
 * file's GBK bytes; numbers are stored as text.
 */
#include "batch/batch_settings.h"

#include "app/gbk_qt.h"
#include "config/config_store.h"
#include "text/gbk_codec.h"

namespace kx::batch {
namespace {

constexpr char kSection[] = "批量工具";

// Keys and section are written in UTF-8 here; the file holds GBK.
std::string gbk(const char* utf8) { return utf8ToGbk(utf8).value_or(utf8); }

}  // namespace

// The section is set here, before any read or write through this object.
BatchSettings::BatchSettings(ConfigStore& store) : store_(store) { store_.setSection(gbk(kSection)); }

int BatchSettings::number(const char* key, int fallback) const {
  bool ok = false;
  // A missing key reads as empty text, which fails toInt and gives fallback.
  const int value = text(key).toInt(&ok);
  return ok ? value : fallback;
}

void BatchSettings::setNumber(const char* key, int value) { setText(key, QString::number(value)); }

QString BatchSettings::text(const char* key) const {
  return app::gbkToQString(store_.readText(gbk(key), ""));
}

void BatchSettings::setText(const char* key, const QString& value) {
  const std::u16string_view utf16(reinterpret_cast<const char16_t*>(value.utf16()), static_cast<std::size_t>(value.size()));
  store_.writeText(gbk(key), utf16ToGbk(utf16).value_or(std::string()));
}

}  // namespace kx::batch
