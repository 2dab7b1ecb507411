// Qt's own texts (message-box buttons, the file dialog, context menus) in
// Chinese, as the rest of the program speaks.
#pragma once

class QCoreApplication;

namespace kx::app {

// Loads Qt's Chinese translation, from translations/ beside the program (as
// the Windows zip ships it) or else from Qt's own folder, and installs it in
// app. Returns false when neither holds it: Qt's texts then stay English.
bool installChineseTexts(QCoreApplication& app);

}  // namespace kx::app
