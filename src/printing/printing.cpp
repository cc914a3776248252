/*
 * Holds the steps of Printing that choose between a lent object and a fallback: preview uses the
 * screens or else the Ui, the editor is looked for in the environment before the screens, and a
 * right or layout whose provider is null counts as absent.
 */
#include "printing.h"

#include "db/gateway.h"

#include <QProcess>

namespace zadu {

void Printing::loadOutputType(Gateway &g)
{
    bool ok = false;
    const int t
        = g.ReadTerminalSetting(
               QStringLiteral("Printer"),
               QStringLiteral(
                   "Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
               QStringLiteral("0"))
              .trimmed()
              .toInt(&ok);
    // Text that is not an integer becomes 0, the preview; a number outside the OutputType list is
    // kept as it is.
    state_.outputType = ok ? t : 0;
}

void Printing::preview(Gateway &g, const QString &caption, const QStringList &lines)
{
    if (screens_)
        screens_->preview(*this, caption, lines);
    else
        g.ui().ShowInfo(lines.join(QLatin1Char('\n')));
}

bool Printing::openInEditor(const QString &path)
{
    for (const char *var : {"VISUAL", "EDITOR"}) {
        const QString cmd = qEnvironmentVariable(var).trimmed();
        if (cmd.isEmpty())
            continue;
        // The editor command may carry its own options; the path is one more argument,
        // never part of a shell line.
        QStringList parts = QProcess::splitCommand(cmd);
        if (parts.isEmpty())
            continue;
        const QString program = parts.takeFirst();
        // True means only that the program was started, not that editing is finished. When the
        // start fails, the loop goes on to the next variable.
        if (QProcess::startDetached(program, parts << path))
            return true;
    }
    if (screens_) {
        screens_->editFile(path);
        return true;
    }
    return false;
}

bool Printing::hasRight(const QString &right)
{
    return screens_ && screens_->hasRight(right);
}

bool Printing::hasLayout(const QString &designerName) const
{
    return layouts_ && layouts_->has(designerName);
}

} // namespace zadu
