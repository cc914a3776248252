/*
 * Lets template code run against canned values: a test fills the public fields, hands the object
 * over as a TemplateEnv and afterwards reads back what was recorded. Queries are answered from
 * queryResult, which makeRows can build. Terminal and general settings share one map and are told
 * apart by a key prefix.
 */
#pragma once

// A template environment without a database: settings from a map, answers to the
// field question from a queue, every question and message recorded.

#include "printing/templateengine.h"
#include "qtprint.h"

#include <QHash>
#include <QList>

namespace zadu::test {

class FakeTemplateEnv : public TemplateEnv
{
public:
    std::unique_ptr<Rows> runQuery(const QString &sql, const QVariantList &params, QString *error) override
    {
        queries << sql;
        queryParams << params;
        // An unset queryResult plays a failing query; error must then point to a string.
        if (!queryResult) {
            *error = QStringLiteral("no such table");
            return nullptr;
        }
        // The copy gives each caller its own cursor, so a repeated query starts at the first row
        // again.
        auto r = std::make_unique<Rows>(*queryResult);
        r->first();
        return r;
    }
    QDate programDate() override { return pdate; }
    QDateTime now() override { return nowValue; }
    QString setting(const QString &s, const QString &k, const QString &d) override
    {
        return settings.value(s + QLatin1Char('|') + k, d);
    }
    QString terminalSetting(const QString &s, const QString &k, const QString &d) override
    {
        // Section A with key B is stored as T:A|B, apart from the A|B that setting() looks up.
        return settings.value(QStringLiteral("T:") + s + QLatin1Char('|') + k, d);
    }
    QString userName() override { return QStringLiteral("ALI"); }
    QString databaseName() override { return QStringLiteral("ZADUDB"); }
    bool askContinue(const QString &q) override
    {
        questions << q;
        // With no answer queued the reply is no.
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void showMessage(const QString &t) override { messages << t; }

    // One day before nowValue, so mixing up program date and clock shows.
    QDate pdate {2026, 12, 14};
    QDateTime nowValue {QDate(2026, 12, 15), QTime(13, 45)};
    QHash<QString, QString> settings;
    std::optional<Rows> queryResult;
    QStringList queries;
    QList<QVariantList> queryParams;
    QStringList questions, messages;
    QList<bool> answers;
};

// Rows from a column list and value rows.
inline Rows makeRows(const QStringList &cols, const QList<QVariantList> &data)
{
    Rows r;
    r.setColumns(cols);
    for (const auto &row : data)
        r.append(row);
    r.setOpen(true);
    r.first();
    return r;
}

} // namespace zadu::test
