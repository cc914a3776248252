#include "TFDatabase.h"

#include "db/gateway.h"
#include "login/databasechoice.h"
#include "login/passwords.h"
#include "touchwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zadu {

TFDatabase::TFDatabase(Gateway &g, bool turkish, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , turkish_(turkish)
{
    setWindowTitle(QStringLiteral("Database Operations"));
    setTouchFont(this, 12);
    auto *v = new QVBoxLayout(this);

    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(tr2("Veritabanı Türünü Seçiniz", "Database Type"), this));
    type_ = new QComboBox(this);
    type_->addItems({tr2("SQLite (Dosya Veritabanı)", "SQLite (File Database)"),
                     QStringLiteral("PostgreSQL Server")});
    type_->setMinimumHeight(kTouchCompact);
    typeRow->addWidget(type_, 1);
    v->addLayout(typeRow);

    pages_ = new QStackedWidget(this);
    // File page: the databases under DB/.
    auto *filePage = new QWidget(pages_);
    auto *fv = new QVBoxLayout(filePage);
    fv->setContentsMargins(0, 0, 0, 0);
    fv->addWidget(new QLabel(tr2("Veritabanı Dosyaları (DB/)", "Database Files (DB/)"), filePage));
    files_ = new QListWidget(filePage);
    fv->addWidget(files_, 1);
    pages_->addWidget(filePage);

    // Server page: server, login and the server's databases.
    auto *serverPage = new QWidget(pages_);
    auto *sf = new QFormLayout(serverPage);
    sf->setContentsMargins(0, 0, 0, 0);
    server_ = new QLineEdit(serverPage);
    user_ = new QLineEdit(serverPage);
    password_ = new QLineEdit(serverPage);
    password_->setEchoMode(QLineEdit::Password);
    for (QLineEdit *e : {server_, user_, password_})
        e->setMinimumHeight(40);
    sf->addRow(tr2("SQL Server Adı", "SQL Server Name / IP"), server_);
    sf->addRow(tr2("SQL Kullanıcı Adı", "SQL User Name"), user_);
    sf->addRow(tr2("SQL Kullanıcı Şifresi", "SQL User Password"), password_);
    show_ = makeTouchButton(tr2("Göster", "Show &DBs "), serverPage, 140);
    sf->addRow(QString(), show_);
    databases_ = new QListWidget(serverPage);
    sf->addRow(databases_);
    pages_->addWidget(serverPage);
    v->addWidget(pages_, 1);

    // The new database: letters and digits only.
    auto *box = new QGroupBox(tr2("Yeni bir veritabanı yarat", "Create A New Database"), this);
    auto *bh = new QHBoxLayout(box);
    nameLabel_ = new QLabel(tr2("Adı", "Name"), box);
    nameLabel_->installEventFilter(this);
    newName_ = new QLineEdit(box);
    newName_->setMinimumHeight(40);
    newName_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,60}")), newName_));
    create_ = makeTouchButton(tr2("Yarat", "Create"), box, 120);
    bh->addWidget(nameLabel_);
    bh->addWidget(newName_, 1);
    bh->addWidget(create_);
    v->addWidget(box);

    const DialogButtons buttons = addDialogButtons(*this, *v, tr2("&Seç", "&Select"), 140,
                                                   kTouchLarge, tr2("&Vazgeç", "&Cancel"));
    select_ = buttons.ok;
    cancel_ = buttons.cancel;

    const DbConfig &cfg = g.config();
    server_->setText(cfg.serverName);
    user_->setText(cfg.loginName);
    password_->setText(cfg.password);
    if (cfg.serverMode && !cfg.databaseName.isEmpty()) {
        databases_->addItem(cfg.databaseName);
        databases_->setCurrentRow(0);
    }
    fillFiles();
    connect(type_, &QComboBox::currentIndexChanged, pages_, &QStackedWidget::setCurrentIndex);
    type_->setCurrentIndex(cfg.serverMode ? 1 : 0);
    pages_->setCurrentIndex(type_->currentIndex());

    connect(show_, &QPushButton::clicked, this, &TFDatabase::showDatabases);
    connect(server_, &QLineEdit::returnPressed, this, &TFDatabase::showDatabases);
    connect(create_, &QPushButton::clicked, this, &TFDatabase::createDatabase);
    connect(select_, &QPushButton::clicked, this, &TFDatabase::selectDatabase);
    connect(files_, &QListWidget::itemDoubleClicked, this, &TFDatabase::selectDatabase);
    resize(560, 560);
}

QString TFDatabase::tr2(const char *turkish, const char *english) const
{
    return QString::fromUtf8(turkish_ ? turkish : english);
}

bool TFDatabase::serverPage() const
{
    return type_->currentIndex() == 1;
}

void TFDatabase::fillFiles()
{
    files_->clear();
    files_->addItems(ListFileDatabases(g_.home()));
    const QString current = QFileInfo(g_.config().filePath).fileName();
    const auto found = files_->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        files_->setCurrentItem(found.first());
}

bool TFDatabase::listDatabases()
{
    if (server_->text().trimmed().isEmpty()) {
        g_.ui().ShowInfo(tr2("Lütfen SQL Server Adını veya IP Adresini Giriniz",
                             "Please Enter Server Name or IP Address"));
        return false;
    }
    if (user_->text().trimmed().isEmpty()) {
        g_.ui().ShowInfo(tr2("Lütfen SQL Server Kullanıcı Kodunu ve Şifresini Giriniz.",
                             "Please Enter SQL User Name and Password"));
        return false;
    }
    QStringList names;
    QString error;
    if (!ListServerDatabases(server_->text().trimmed(), user_->text().trimmed(), password_->text(),
                             &names, &error)) {
        g_.ui().ShowError(error);
        return false;
    }
    const QString current
        = databases_->currentItem() ? databases_->currentItem()->text() : g_.config().databaseName;
    databases_->clear();
    databases_->addItems(names);
    const auto found = databases_->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        databases_->setCurrentItem(found.first());
    return true;
}

void TFDatabase::showDatabases()
{
    listDatabases();
}

void TFDatabase::selectDatabase()
{
    DatabaseChoice c;
    c.serverMode = serverPage();
    QString name;
    if (c.serverMode) {
        if (server_->text().trimmed().isEmpty()) {
            g_.ui().ShowInfo(QStringLiteral("Önce Server Adını Yazınız"));
            return;
        }
        if (user_->text().trimmed().isEmpty()) {
            g_.ui().ShowInfo(QStringLiteral("Önce User Adını Yazınız"));
            return;
        }
        if (databases_->count() == 0 || !databases_->currentItem()) {
            g_.ui().ShowInfo(QStringLiteral("Önce Databaseleri Seçiniz"));
            return;
        }
        c.serverName = server_->text().trimmed();
        c.loginName = user_->text().trimmed();
        c.password = password_->text();
        c.databaseName = databases_->currentItem()->text();
        name = c.databaseName;
    } else {
        if (files_->count() == 0 || !files_->currentItem()) {
            g_.ui().ShowInfo(QStringLiteral("Önce Databaseleri Seçiniz"));
            return;
        }
        // The server fields keep what they held: only the type and the file change.
        c.file = files_->currentItem()->text();
        name = c.file;
    }
    if (!g_.ui().AskYesNoCancel(QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : ")
                                + name + QLatin1Char('\n')
                                + QStringLiteral("Tüm Kullanıcılar Sisteme Tekrar Girdiğinde Bu "
                                                 "Şirkette Çalışacaklar ! Emin misiniz ?")))
        return;
    if (!c.serverMode) {
        c.serverName = g_.config().serverName;
        c.loginName = g_.config().loginName;
        c.password = g_.config().password;
    }
    QString error;
    if (!SwitchDatabase(g_, c, &error)) {
        g_.ui().ShowError(error);
        return;
    }
    accept();
}

void TFDatabase::createDatabase()
{
    DatabaseChoice c;
    c.serverMode = serverPage();
    const QString name = newName_->text().trimmed();
    QStringList existing;
    if (c.serverMode) {
        if (!listDatabases())
            return;
        for (int i = 0; i < databases_->count(); ++i)
            existing << databases_->item(i)->text();
    } else {
        fillFiles();
        for (int i = 0; i < files_->count(); ++i)
            existing << QFileInfo(files_->item(i)->text()).completeBaseName();
    }
    if (name.isEmpty()) {
        g_.ui().ShowInfo(QStringLiteral("Please Enter New Database Name"));
        return;
    }
    // The server compares names as typed, people do not: "Sube1" and "SUBE1" are one.
    if (existing.contains(name, Qt::CaseInsensitive) || !IsValidNewDatabaseName(name)) {
        g_.ui().ShowInfo(QStringLiteral("Please Enter A Different Database Name"));
        return;
    }
    if (c.serverMode) {
        c.serverName = server_->text().trimmed();
        c.loginName = user_->text().trimmed();
        c.password = password_->text();
        c.databaseName = name;
    } else {
        c.serverName = g_.config().serverName;
        c.loginName = g_.config().loginName;
        c.password = g_.config().password;
        c.file = name + QStringLiteral(".db");
    }
    QString error;
    if (!CreateAndSwitchDatabase(g_, c, &error)) {
        g_.ui().ShowError(error);
        return;
    }
    if (c.serverMode) {
        databases_->addItem(name);
        databases_->setCurrentRow(databases_->count() - 1);
    } else {
        fillFiles();
    }
    accept();
}

void TFDatabase::decodeText()
{
    // The decoded text is a database password: only behind the system password, and
    // masked until the technician asks to see it.
    if (!AskSystemPassword(g_))
        return;
    const auto text = g_.ui().AskText(QStringLiteral("Decode Edilecek"), QStringLiteral("Sifre"), QString(), true);
    if (!text)
        return;
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Decode Edilecek"));
    auto *plain = new QLineEdit(UnscramblePassword(*text), &d);
    plain->setObjectName(QStringLiteral("decodedPassword"));
    plain->setReadOnly(true);
    plain->setEchoMode(QLineEdit::Password);
    auto *show = new QCheckBox(QStringLiteral("Göster"), &d);
    show->setObjectName(QStringLiteral("showDecoded"));
    connect(show, &QCheckBox::toggled, plain,
            [plain](bool on) { plain->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    auto *close = makeTouchButton(QStringLiteral("&Tamam"), &d);
    connect(close, &QPushButton::clicked, &d, &QDialog::accept);
    auto *lay = new QVBoxLayout(&d);
    lay->addWidget(plain);
    lay->addWidget(show);
    lay->addWidget(close);
    d.exec();
}

bool TFDatabase::eventFilter(QObject *o, QEvent *e)
{
    if (o == nameLabel_ && e->type() == QEvent::MouseButtonRelease) {
        decodeText();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

bool RunDatabaseDialog(Gateway &g, QWidget *parent)
{
    TFDatabase d(g, IsTurkishSystemLanguage(QLocale::system()), parent);
    return d.exec() == QDialog::Accepted;
}

} // namespace zadu
