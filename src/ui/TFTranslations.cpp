/*
 * Lists the stored translations that belong to one screen and lets the user correct them, collect
 * missing ones or spread one over all screens. reopen() is the single way rows get into the grid,
 * and the collecting and spreading methods end in it so that the grid shows what the tables hold.
 * An edit travels the other way: cellChanged leads to saveCell(), which writes the one row and
 * reloads the translator. filling_ keeps the two directions apart.
 */
#include "TFTranslations.h"

#include "formtranslation.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "login/machinetranslator.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zadu {

namespace {
// The order must match the header labels in the constructor and the list of values in reopen(),
// since both are filled by position.
enum Col { FormName, CompName, Caption, Language, Translation, Kind, English, ColCount };
}

TFTranslations::TFTranslations(Translator &t, QWidget *form, QWidget *parent)
    : QDialog(parent)
    , t_(t)
    , form_(form)
{
    setObjectName(QStringLiteral("TFTranslations"));
    setWindowTitle(QStringLiteral("Translations"));
    // The list itself is never translated in place: it shows the texts it edits.
    setProperty("noTranslate", true);
    grid_ = new QTableWidget(0, ColCount);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Form Name"), QStringLiteral("Comp Name"), QStringLiteral("Caption"),
         QStringLiteral("Language"), QStringLiteral("Translation"),
         QStringLiteral("Capt/Items(0/1)"), QStringLiteral("English Translation")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    const QString code = t_.code();
    // With "DE", say, the English column is shown and form, component and caption are hidden; with
    // "EN" or "TR" it is the other way round. Hidden columns still hold their items, so
    // translateAll() can read the caption in either case.
    const bool other = code != QLatin1String("EN") && code != QLatin1String("TR");
    grid_->setColumnHidden(English, !other);
    for (int c : {FormName, CompName, Caption})
        grid_->setColumnHidden(c, other);
    machine_ = new QCheckBox(QStringLiteral("Google Translation Aktif"));
    machine_->setObjectName(QStringLiteral("machine"));
    Gateway &g = t_.gateway();
    // Set before toggled is connected, so that reading the setting does not write it back. A value
    // other than "0" counts as on.
    machine_->setChecked(g.ReadSetting(QStringLiteral("Sistem"),
                                       QStringLiteral("Use Google Translation"),
                                       QStringLiteral("0"))
                         != QLatin1String("0"));
    // g is itself a reference, so the capture leads to the gateway and stays good after the
    // constructor has returned.
    connect(machine_, &QCheckBox::toggled, this, [&g](bool on) {
        g.WriteSetting(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                       on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // The service's mark beside the box: a click turns the box over.
    auto *logo = new QPushButton(t_.machine() ? t_.machine()->serviceName() : QStringLiteral("Web Service"));
    logo->setObjectName(QStringLiteral("serviceLogo"));
    logo->setFlat(true);
    // Goes through the box and not straight to the setting: toggle() raises toggled, and the
    // handler above stores the new state.
    connect(logo, &QPushButton::clicked, machine_, &QCheckBox::toggle);
    auto *collectButton = new QPushButton(QStringLiteral("Tercüme et"));
    collectButton->setObjectName(QStringLiteral("collect"));
    connect(collectButton, &QPushButton::clicked, this, &TFTranslations::collect);
    auto *modulesButton = new QPushButton(QStringLiteral("Data Module Tercüme Et"));
    modulesButton->setObjectName(QStringLiteral("collectModules"));
    connect(modulesButton, &QPushButton::clicked, this, &TFTranslations::collectModules);
    auto *allButton = new QPushButton(QStringLiteral("&Tüm Formlarda Çevir"));
    allButton->setObjectName(QStringLiteral("everywhere"));
    connect(allButton, &QPushButton::clicked, this, &TFTranslations::translateAll);
    auto *closeButton = new QPushButton(QStringLiteral("Kapat"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(machine_);
    buttons->addWidget(logo);
    buttons->addStretch(1);
    buttons->addWidget(collectButton);
    buttons->addWidget(modulesButton);
    buttons->addWidget(allButton);
    buttons->addWidget(closeButton);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(grid_, 1);
    lay->addLayout(buttons);
    connect(grid_, &QTableWidget::cellChanged, this, &TFTranslations::saveCell);
    resize(900, 500);
    reopen();
}

// Reads the rows again and rebuilds the grid. The current row is kept by its number, not by its
// record, so after rows were added or removed the same number may stand on another text.
void TFTranslations::reopen()
{
    const int keep = grid_->currentRow();
    // Setting items raises cellChanged just as typing does; without the flag each translation put
    // into the grid would be written back to the table.
    filling_ = true;
    grid_->setRowCount(0);
    QList<TranslationRow> rows;
    // The lists are appended one after another, so if a later read fails, the rows read before it
    // are still shown after the error.
    try {
        rows = t_.tables().listForm(ScreenNameOf(form_), t_.code());
        // A list screen: also the rows of the parts all list screens share.
        if (form_->property("listScreen").toBool())
            rows += t_.tables().listForm(kSharedListForm, t_.code());
        // And those of the data modules whose fields it shows.
        for (const QString &module : ModuleTextsOf(form_).keys())
            rows += t_.tables().listForm(module, t_.code());
    } catch (const SqlFailure &f) {
        t_.gateway().ReportError(f.message());
    }
    grid_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const TranslationRow &r = rows[i];
        const QStringList values
            = {r.form,   r.component, r.caption, r.language, r.translation, QString::number(r.kind),
               r.english};
        for (int c = 0; c < ColCount; ++c) {
            auto *item = new QTableWidgetItem(values[c]);
            if (c != Translation)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // The record's id travels with the item of the first column, and saveCell() finds the
            // record by it. It is there even while that column is hidden.
            if (c == 0)
                item->setData(Qt::UserRole, r.rowId);
            grid_->setItem(i, c, item);
        }
    }
    filling_ = false;
    if (keep >= 0 && keep < grid_->rowCount())
        grid_->setCurrentCell(keep, Translation);
}

// Runs for each changed cell, but lets through just the user's edits of the translation.
void TFTranslations::saveCell(int row, int column)
{
    if (filling_ || column != Translation)
        return;
    try {
        t_.tables().updateTranslation(grid_->item(row, FormName)->data(Qt::UserRole).toLongLong(),
                                      grid_->item(row, Translation)->text());
        // Comes after the write: a failed update jumps past it to the handler, and the translator
        // is left as it was.
        t_.reload();
    } catch (const SqlFailure &f) {
        t_.gateway().ReportError(f.message());
        // Puts the stored text back in place of the typed one, which did not reach the table.
        reopen();
    }
}

// Hands the remembered screen's texts to the translator for storing. With the texts switched off
// it stops before anything is collected, and the reason is shown as an error.
void TFTranslations::collect()
{
    try {
        if (!t_.textsOn())
            StopOperation(QStringLiteral("Türkçe olduğu için çevrilmez."));
        // The list screens' shared parts are stored with the first of them collected.
        if (form_->property("listScreen").toBool()
            && t_.formTranslations(kSharedListForm).isEmpty())
            t_.gateway().ui().ShowStatus(QStringLiteral("StdForm Cevriliyor..."), 0);
        t_.CollectScreenTexts(ScreenNameOf(form_), ScreenTextsOf(form_));
    } catch (const OperationStopped &e) {
        t_.gateway().ui().ShowError(e.message());
    } catch (const SqlFailure &f) {
        t_.gateway().ReportError(f.message());
    }
    // Also reached after a failure, so the grid shows whatever was stored up to then.
    reopen();
}

void TFTranslations::collectModules()
{
    try {
        if (!t_.textsOn())
            StopOperation(QStringLiteral("Türkçe olduğu için çevrilmez."));
        // The modules' fields as the open windows show them.
        QHash<QString, QList<ScreenText>> all;
        // Hidden top-level windows are in this list as well, so a window need not be visible for
        // its module texts to be collected.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const QHash<QString, QList<ScreenText>> texts = ModuleTextsOf(w);
            for (auto it = texts.cbegin(); it != texts.cend(); ++it)
                for (const ScreenText &st : it.value()) {
                    QList<ScreenText> &list = all[it.key()];
                    // Two windows may show the same field of one module; the component met first
                    // is kept and later ones are dropped, even if their captions differ.
                    if (std::none_of(list.cbegin(), list.cend(),
                                     [&](const ScreenText &x) { return x.component == st.component; }))
                        list.append(st);
                }
        }
        // Done after all windows have been gone through, so that each module is handed over once
        // with its merged list.
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            t_.CollectScreenTexts(it.key(), it.value());
    } catch (const OperationStopped &e) {
        t_.gateway().ui().ShowError(e.message());
    } catch (const SqlFailure &f) {
        t_.gateway().ReportError(f.message());
    }
    reopen();
}

void TFTranslations::translateAll()
{
    const int row = grid_->currentRow();
    try {
        // The row is tested first, because with no current row there is no item to ask for its
        // text.
        if (row < 0 || grid_->item(row, Translation)->text().isEmpty())
            StopOperation(QStringLiteral("Çevirisi yapılmamış. Önce çevirisini giriniz."));
        const QString caption = grid_->item(row, Caption)->text();
        // A refusal leaves the method at once, without rebuilding the grid, as nothing has
        // changed.
        if (!t_.gateway().ui().AskYesNoCancel(QStringLiteral("Tüm Formlarda ") + caption
                                              + QStringLiteral("  Çevrilecektir. Onaylayınız")))
            return;
        t_.translateEverywhere(caption, grid_->item(row, Translation)->text());
    } catch (const OperationStopped &e) {
        t_.gateway().ui().ShowError(e.message());
    } catch (const SqlFailure &f) {
        t_.gateway().ReportError(f.message());
    }
    reopen();
}

} // namespace zadu
