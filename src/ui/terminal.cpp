#include "terminal.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

namespace zadu {

int runTerminal(QApplication &app)
{
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("ZADU"));
    w.setCentralWidget(new QLabel(QStringLiteral("ZADU")));
    w.resize(1024, 768);
    w.show();
    return app.exec();
}

} // namespace zadu
