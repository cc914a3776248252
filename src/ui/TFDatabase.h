#pragma once

// "Database Operations": where the terminal's database is. The type list chooses the
// page: the file databases under DB/ (SQLite) or a PostgreSQL server with its login,
// whose databases are listed on request. "&Seç" switches the terminal to the chosen
// database after a confirmation; the new-database box creates one and switches to it.
// Accepted = the terminal is connected to the database now named in Database.Ini.
//
// Captions are Turkish when the system's default language is Turkish, else English.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace zadu {

class Gateway;

class TFDatabase : public QDialog
{
    Q_OBJECT
public:
    TFDatabase(Gateway &g, bool turkish, QWidget *parent = nullptr);

    QComboBox *typeField() const { return type_; }
    QListWidget *fileList() const { return files_; }
    QLineEdit *serverField() const { return server_; }
    QLineEdit *userField() const { return user_; }
    QLineEdit *passwordField() const { return password_; }
    QListWidget *databaseList() const { return databases_; }
    QLineEdit *newNameField() const { return newName_; }
    QPushButton *showButton() const { return show_; }
    QPushButton *createButton() const { return create_; }
    QPushButton *selectButton() const { return select_; }
    QPushButton *cancelButton() const { return cancel_; }
    QLabel *nameLabel() const { return nameLabel_; }

    void showDatabases(); // "Show &DBs " / "Göster"
    void selectDatabase(); // "&Seç"
    void createDatabase(); // "Create"
    void decodeText(); // a click on the name label

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QString tr2(const char *turkish, const char *english) const;
    bool serverPage() const;
    void fillFiles();
    bool listDatabases();

    Gateway &g_;
    bool turkish_;
    QComboBox *type_ = nullptr;
    QStackedWidget *pages_ = nullptr;
    QListWidget *files_ = nullptr;
    QLineEdit *server_ = nullptr;
    QLineEdit *user_ = nullptr;
    QLineEdit *password_ = nullptr;
    QListWidget *databases_ = nullptr;
    QLineEdit *newName_ = nullptr;
    QLabel *nameLabel_ = nullptr;
    QPushButton *show_ = nullptr;
    QPushButton *create_ = nullptr;
    QPushButton *select_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

// The dialog as the terminal shows it (language from the system). True when the
// terminal now works on the chosen database.
bool RunDatabaseDialog(Gateway &g, QWidget *parent = nullptr);

} // namespace zadu
