// Writes the program's icon as PNG files, one a size, for
// tools/gen_program_icon.sh to join into the .ico of the Windows programs.
// Usage: kx_icon_writer FOLDER
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

#include "app/icons.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kx_icon_writer FOLDER\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/icon-%1.png").arg(size, 3, 10, QChar(u'0'));
    if (!kx::app::programIconPicture(size).save(path, "PNG")) {
      std::fprintf(stderr, "kx_icon_writer: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
