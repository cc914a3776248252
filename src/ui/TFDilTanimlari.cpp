/*
 * Builds the dialog that lists the languages, adds new ones and starts the export, import and
 * backup of their files. The table is the only record of the choice: saving and loading take the
 * language code from its current row, through selectedCode(). Database reads and inserts go
 * through LanguageTables and report an SqlFailure, while the file operations return a result whose
 * ok flag picks an info or an error box.
 */
#include "TFDilTanimlari.h"

#include "db/gateway.h"
#include "db/langtables.h"
#include "login/languagefiles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

TFDilTanimlari::TFDilTanimlari(Gateway &g, QWidget *parent)
    : QDialog(parent)
    , g_(g)
{
    setObjectName(QStringLiteral("TFDilTanimlari"));
    setWindowTitle(QStringLiteral("Dil Tanimlari"));
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menu"));
    QMenu *files = bar->addMenu(QStringLiteral("Dosya"));
    files->setObjectName(QStringLiteral("mnuFiles"));
    files
        ->addAction(QStringLiteral("Seçili Dile Ait Dosyalari Kaydet"), this,
                    &TFDilTanimlari::saveFiles)
        ->setObjectName(QStringLiteral("mnuSave"));
    files->addAction(QStringLiteral("Seçili Dili Dosyadan Yükle"), this, &TFDilTanimlari::loadFiles)
        ->setObjectName(QStringLiteral("mnuLoad"));
    files->addAction(QStringLiteral("Dil Dosyası Backup Al"), this, &TFDilTanimlari::backup)
        ->setObjectName(QStringLiteral("mnuBackup"));
    grid_ = new QTableWidget(0, 2);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Kodu"), QStringLiteral("Adı")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    machine_ = new QCheckBox(QStringLiteral("Use Google For Translation"));
    machine_->setObjectName(QStringLiteral("machine"));
    // Any stored value other than "0" ticks the box. The state is set before toggled is connected,
    // so that opening the dialog does not write the setting back.
    machine_->setChecked(g.ReadSetting(QStringLiteral("Sistem"),
                                       QStringLiteral("Use Google Translation"),
                                       QStringLiteral("0"))
                         != QLatin1String("0"));
    connect(machine_, &QCheckBox::toggled, this, [this](bool on) {
        g_.WriteSetting(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                        on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    auto *add = new QPushButton(QStringLiteral("Ekle"));
    add->setObjectName(QStringLiteral("add"));
    connect(add, &QPushButton::clicked, this, &TFDilTanimlari::addLanguage);
    auto *closeButton = new QPushButton(QStringLiteral("Kapat"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(machine_);
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(closeButton);
    // The table, the check box and the buttons were created without a parent; adding them to this
    // layout gives them the dialog as parent and owner.
    auto *lay = new QVBoxLayout(this);
    lay->setMenuBar(bar);
    lay->addWidget(grid_, 1);
    lay->addLayout(buttons);
    resize(520, 420);
    reopen();
}

// Rebuilds the table from the database. When the query fails, rows stays empty, so after the
// report the table has no rows and selectedCode() returns an empty string, which makes saving and
// loading do nothing.
void TFDilTanimlari::reopen()
{
    QList<LanguageRow> rows;
    try {
        rows = LanguageTables(g_).languages();
    } catch (const SqlFailure &f) {
        g_.ReportError(f.message());
    }
    grid_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        grid_->setItem(i, 0, new QTableWidgetItem(rows[i].code));
        grid_->setItem(i, 1, new QTableWidgetItem(rows[i].name));
    }
    // A current row that already exists is left alone; only a table without one gets its first row
    // selected, so the menu actions have a language to work on.
    if (grid_->rowCount() && grid_->currentRow() < 0)
        grid_->setCurrentCell(0, 0);
}

QString TFDilTanimlari::selectedCode() const
{
    const int r = grid_->currentRow();
    return r >= 0 && grid_->item(r, 0) ? grid_->item(r, 0)->text() : QString();
}

void TFDilTanimlari::saveFiles()
{
    if (selectedCode().isEmpty())
        return;
    const LanguageFileResult r = SaveLanguageFiles(g_, selectedCode());
    r.ok ? g_.ui().ShowInfo(r.message) : g_.ui().ShowError(r.message);
}

void TFDilTanimlari::loadFiles()
{
    if (selectedCode().isEmpty())
        return;
    const LanguageFileResult r = LoadLanguageFiles(g_, selectedCode());
    r.ok ? g_.ui().ShowInfo(r.message) : g_.ui().ShowError(r.message);
}

void TFDilTanimlari::backup()
{
    const QString path = DefaultBackupPath(g_);
    // The path the user confirms is the same one handed to the backup, and refusing ends the
    // method before BackupSetupDatabase is called.
    if (!g_.ui().AskConfirm(QStringLiteral("Backup To :") + path))
        return;
    const LanguageFileResult r = BackupSetupDatabase(g_, path);
    r.ok ? g_.ui().ShowInfo(r.message) : g_.ui().ShowError(r.message);
}

void TFDilTanimlari::addLanguage()
{
    const auto code = g_.ui().AskText(QStringLiteral("Dil Tanimlari"), QStringLiteral("Kodu"));
    if (!code || code->trimmed().isEmpty())
        return;
    const auto name = g_.ui().AskText(QStringLiteral("Dil Tanimlari"), QStringLiteral("Adı"));
    try {
        // No answer to the name prompt still adds the language, with an empty name; only a missing
        // or blank code cancels.
        LanguageTables(g_).addLanguage(*code, name.value_or(QString()));
    } catch (const SqlFailure &f) {
        g_.ReportError(f.message());
    }
    // The reload runs after a failure too, so the table follows the database and not what was
    // typed.
    reopen();
}

} // namespace zadu
