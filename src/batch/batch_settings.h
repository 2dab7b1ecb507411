// The batch tool's settings, in "kestrix-batch.ini" beside it (GBK, like
// Kestrix.ini, which the main window holds): the query choices, the list
// files last read, the last folder and the window's placement. Every change
// reaches the file at once.
#pragma once

#include <QString>

namespace kx {
class ConfigStore;
}

namespace kx::batch {

inline constexpr char kSettingsFileName[] = "kestrix-batch.ini";

class BatchSettings {
 public:
  // store must be open on the settings file and outlive this object.
  explicit BatchSettings(ConfigStore& store);

  // The value of key, or fallback when it is missing or not a number.
  int number(const char* key, int fallback) const;
  void setNumber(const char* key, int value);
  // The text of key, empty when missing.
  QString text(const char* key) const;
  // Stores text; a text GBK cannot hold is not stored (the key is emptied).
  void setText(const char* key, const QString& value);

 private:
  ConfigStore& store_;
};

}  // namespace kx::batch
