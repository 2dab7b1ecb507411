/*
 * Builds the main window, ties it to the process-wide settings store and keyword store, and
 * handles start-up, closing and the settings. The constructor builds the banner and controls,
 * installs a pump and a message sink on the settings store, then opens the keyword store and
 * restores settings before the first show. A close during a long command is deferred: settings are
 * saved at once, the command is asked to stop, and endCommand closes the window later. The search
 * request is read from the controls each time a run starts.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "app/gbk_qt.h"
#include "app/help_text.h"
#include "app/icons.h"
#include "app/keyword_list_model.h"
#include "app/outer_size_keeper.h"
#include "app/settings_adapter.h"
#include "app/text_dialog.h"
#include "config/app_settings.h"
#include "config/config_store.h"
#include "search/match/match_mode.h"
#include "config/keyword_counts.h"
#include "search/store/keyword_store.h"

namespace kx::app {
namespace {

const QString kInfoTitle = QStringLiteral(u"信息：");

// The settings store lets events in while it searches its document; a save
// is short, so this seldom fires at all.
constexpr int kSettingsPumpSliceMs = 15;

}  // namespace


MainWindow::MainWindow(const WindowContext& context, QWidget* parent)
    : QWidget(parent),
      settings_(context.settings),
      store_(context.store),
      matcher_(context.matcher),
      state_(context.state),
      runDir_(context.runDir),
      services_(context.services),
      model_(new KeywordListModel(this)),
      commandPump_(context.pumpSliceMs),
      settingsPump_(kSettingsPumpSliceMs) {
  setWindowTitle(QStringLiteral(u"Kestrix v1.13 - 淘宝权威商品词、店铺词数据采集导出"));
  setWindowIcon(programIcon());
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // Outer size and place; the keeper takes the frame off once it is known.
  setFixedSize(kOuterWidth, kOuterHeight);
  new OuterSizeKeeper(*this, /*fixed=*/true);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize s = screen->size();
    // Centres the outer size on the primary screen. A 1920 x 1080 screen puts the corner at (619,
    // 235).
    move((s.width() - kOuterWidth) / 2, (s.height() - kOuterHeight) / 2);
  }
  buildBanner();
  buildControls();
  // The adapter is created after the controls are built and before onMainWindowCreated, whose
  // restoreSettings uses it through *settingsView_.
  settingsView_ = std::make_unique<SettingsAdapter>(*this);
  // Both callbacks capture this. The destructor clears them because the settings store lives on
  // after the window.
  settings_.setEventPump([this] { settingsPump_.pump(); });
  // Title and text arrive as GBK strings. The Exclamation icon becomes a warning box, and every
  // other icon an information box.
  settings_.setMessageSink([this](MessageIcon icon, const std::string& title, const std::string& text) {
    if (icon == MessageIcon::Exclamation) {
      services_.messages.warning(this, gbkToQString(title), gbkToQString(text));
    } else {
      services_.messages.information(this, gbkToQString(title), gbkToQString(text));
    }
  });
  onMainWindowCreated();
  bindEvents();
}

MainWindow::~MainWindow() {
  // The settings store outlives the window.
  settings_.setEventPump({});
  settings_.setMessageSink({});
}


void MainWindow::onMainWindowCreated() {
  // Each opened letter name becomes an item of letterBox_, in order, so combo index i stands for
  // letter i + 1 in keywordCount and searchRequest.
  const int opened =
      store_.openStore(runDir_, [this](const std::string& name) { letterBox_->addItem(QString::fromStdString(name)); });
  // A mangled unzip or a moved exe leaves no store, and every search would
  // find 0 without a word: said once the window is on the screen.
  storeMissing_ = opened == 0;
  letterBox_->setCurrentIndex(-1);  // filling the box selects nothing yet
  loadCounts(store_, runDir_);
  restoreSettings();
  // When restoring left no letter selected, the first one is chosen instead.
  if (letterBox_->currentIndex() < 0) letterBox_->setCurrentIndex(0);
  showIndexCount();
  updateKeywordEnabled();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The flag is cleared on the first show, so the report appears once. The zero-delay timer lets
  // the window reach the screen before the box opens.
  if (!storeMissing_) return;
  storeMissing_ = false;
  QTimer::singleShot(0, this, [this] { reportMissingStore(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (commandRunning_) {
    // The running command still reads or writes its files: save now, stop it,
    // and close for real once it has let go of them.
    if (!closeAfterCommand_) saveSettingsOnClose();
    // With this flag set, endCommand calls close() again. The flag also keeps onMainWindowClosing
    // from saving a second time and silences the messages that would follow the run.
    closeAfterCommand_ = true;
    state_.stopRequested = true;
    event->ignore();
    return;
  }
  onMainWindowClosing();
  event->accept();
}

void MainWindow::onMainWindowClosing() {
  // Skipped when closeEvent has already saved during a running command.
  if (!closeAfterCommand_) saveSettingsOnClose();
  closeAllFiles();
}

void MainWindow::saveSettingsOnClose() {
  QString why;
  // A failed save on close is reported at most once. Later close attempts that also fail stay
  // silent.
  if (saveSettings(&why) || closeSaveReported_) return;
  closeSaveReported_ = true;
  services_.messages.warning(this, QStringLiteral("Kestrix"),
                             QStringLiteral(u"这次的设置没有保存：") + why +
                                 QStringLiteral(u"\n下次打开时，窗口会恢复上一次保存的设置。"));
}

void MainWindow::reportMissingStore() {
  services_.messages.warning(
      this, QStringLiteral(u"Kestrix - 找不到词库"),
      QStringLiteral(u"程序所在的文件夹\n%1\n里没有关键词库（“商品词”和“店铺词”两个文件夹），所以每次查找都会是 0 个结果。\n\n"
                     u"请把压缩包完整解压后，运行解压出来的 kestrix.exe。如果解压出来的文件夹名是乱码"
                     u"（不是“商品词”“店铺词”），请用 Windows 自带的“全部解压”或支持中文文件名的解压软件重新解压。")
          .arg(QDir::toNativeSeparators(QString::fromUtf8(runDir_.c_str()))));
}

void MainWindow::closeAllFiles() { store_.closeAll(); }

void MainWindow::restoreSettings() { kx::restoreSettings(settings_, *settingsView_); }

bool MainWindow::saveSettings(QString* why) {
  const bool written = kx::saveSettings(settings_, *settingsView_);
  // Success needs both the write and changesReachFile(). When the write failed but changes can
  // reach the file, the file is called busy; otherwise it is called unwritable.
  if (written && settings_.changesReachFile()) return true;
  if (why != nullptr) {
    const QString path = QDir::toNativeSeparators(QString::fromUtf8(settings_.openedPath().c_str()));
    *why = settings_.changesReachFile()
               ? QStringLiteral(u"设置文件 ") + path + QStringLiteral(u" 正忙，请稍后再保存。")
               : QStringLiteral(u"设置文件 ") + path +
                     QStringLiteral(u" 无法写入（文件或文件夹只读、磁盘已满，或另一个程序正在使用它）。");
  }
  return false;
}

void MainWindow::updateKeywordEnabled() { keywordBox_->setEnabled(!allRadio_->isChecked()); }

void MainWindow::showIndexCount() {
  const KeywordCategory category = selectedCategory();
  const int letter = letterBox_->currentIndex();
  // Combo indices start at 0 and letters at 1, so index 0 asks for letter 1.
  const std::int32_t count = store_.keywordCount(category, letter + 1);
  model_->setTitle((category == KeywordCategory::ProductWords ? QStringLiteral(u"商品词") : QStringLiteral(u"店铺词")) +
                   QStringLiteral(u"的 ") +
                   letterBox_->itemText(letter) + QStringLiteral(u" 索引下有 ") + QString::number(count) +
                   QStringLiteral(u" 个关键词"));
}

void MainWindow::saveCommand() {
  QString why;
  if (saveSettings(&why)) {
    inform(QStringLiteral(u"保存完毕！"));
  } else {
    inform(QStringLiteral(u"配置未能保存：") + why);
  }
}

void MainWindow::showHelp() { showTextDialog(helpText(), QString(), QString(), this); }

void MainWindow::openWebPage(const QString& address) {
  // StrictMode refuses malformed addresses instead of repairing them. An address without a host is
  // refused as well.
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return;
  if (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")) return;
  services_.urls.openUrl(address);
}

void MainWindow::inform(const QString& text) { services_.messages.information(this, kInfoTitle, text); }

// --- The search the controls describe -------------------------------------------

SearchRequest MainWindow::searchRequest() {
  SearchRequest request;
  // The six radios are passed in readMatchMode's parameter order, which differs from the order of
  // radios_.
  request.mode = readMatchMode(regexRadio_->isChecked(), wildcardRadio_->isChecked(), pinyinRadio_->isChecked(),
                               rightRadio_->isChecked(), middleRadio_->isChecked(), leftRadio_->isChecked());
  request.query = qStringToGbk(keywordBox_->text());
  request.letter = letterBox_->currentIndex() + 1;
  request.category = selectedCategory();
  return request;
}

KeywordCategory MainWindow::selectedCategory() const {
  // Only index 1 means store words. Any other index, including -1, gives product words.
  return categoryBox_->currentIndex() == 1 ? KeywordCategory::StoreWords : KeywordCategory::ProductWords;
}

}  // namespace kx::app
