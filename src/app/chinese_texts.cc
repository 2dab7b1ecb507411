#include "app/chinese_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kx::app {

bool installChineseTexts(QCoreApplication& app) {
  // The users read Chinese whatever the system's language, so the choice
  // does not follow the locale. The translator lives as long as app.
  auto* translator = new QTranslator(&app);
  for (const QString& folder : {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
    if (translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
      QCoreApplication::installTranslator(translator);
      QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
      return true;
    }
  }
  delete translator;
  return false;
}

}  // namespace kx::app
