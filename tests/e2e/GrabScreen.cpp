// klonar_grab: saves a picture of the whole screen of $DISPLAY (or of one X window, by its
// id) as PNG, for the end-to-end tests' screenshots where xwd and ImageMagick are not
// installed. Not a test.
//
//   klonar_grab <picture.png> [window id]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: klonar_grab <picture.png> [window id]\n";
    return 2;
  }
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  WId window = argc == 3 ? static_cast<WId>(std::stoull(argv[2], nullptr, 0)) : 0;
  return screen && screen->grabWindow(window).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
