/*
 * Gives the print tests their means of checking output: outside programs read the produced PDF and
 * spreadsheet files, and a small database supplies known rows. The file readers go through
 * runTool, which turns a failing program into a test failure and hands back its output as text for
 * them to parse. DemoDatabase creates and fills its table once, after which demoList builds opened
 * queries on the shared session.
 */
#include "printtestsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace printtest {

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start " << program.toStdString();
        return {};
    }
    process.waitForFinished(60000);
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller still receives
    // whatever was written before the error and must cope with incomplete text.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString &path)
{
    // The final dash makes pdftotext write to standard output, where runTool collects it, and not
    // to a file beside the PDF.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

int pdfPages(const QString &path)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // When no page line is found the result is -1, which no real page count can equal, so a
    // comparison with the expected number fails.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QJsonDocument readXlsx(const QString &path)
{
    // The distribution's interpreter carries the distribution's openpyxl.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
    // The order of the type tests matters: in Python a bool is also an int and a datetime is also
    // a date, so the narrower type has to be asked first. Empty cells are left out, so a missing
    // coordinate means a cell without a value.
    const QString script = QStringLiteral(R"(
import json, sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": []}
for ws in book.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value
            if isinstance(v, bool):
                t = "bool"
            elif isinstance(v, int):
                t = "int"
            elif isinstance(v, float):
                t = "float"
            elif isinstance(v, datetime.datetime):
                t = "datetime"; v = v.isoformat()
            elif isinstance(v, datetime.date):
                t = "date"; v = v.isoformat()
            else:
                t = "str"; v = str(v)
            cells[c.coordinate] = {"type": t, "value": v, "format": c.number_format}
    out["sheets"].append({"title": ws.title, "max_row": ws.max_row, "max_column": ws.max_column,
                          "cells": cells})
print(json.dumps(out))
)");
    const QString json = runTool(python, {QStringLiteral("-c"), script, path});
    // Output that is not valid JSON, such as the empty text of a failed run, gives a null
    // document.
    return QJsonDocument::fromJson(json.toUtf8());
}

DemoDatabase::DemoDatabase()
    : m_db("framework_print")
{
    // The rows hold the awkward values on purpose: codes with leading zeros, accented names, an
    // amount below one and a null note.
    m_db.exec(R"(
        create table public.demo_fornecedor (
            codigo varchar(10) primary key,
            nome varchar(60) not null,
            valor numeric(14,2),
            data_compra date,
            quantidade integer,
            observacao text);
        insert into public.demo_fornecedor values
            ('00123', 'Fazenda Boa Vista', 1234.50, '2026-03-15', 12, 'entrega em março'),
            ('00456', 'Sítio São José', 98765.43, '2026-01-02', 3, null),
            ('07890', 'Agropecuária Três Irmãos', 0.10, '2025-12-31', 150, 'pagamento à vista');
    )");
    // The session is declared after the database, so it is destroyed first and is closed before
    // the database goes.
    m_session = platform::db::Session::open(m_db.dsn());
}

// The where text is pasted as it stands between the from and order by lines, so it must be a
// complete clause, keyword included, or empty. The query works on this object's session and must
// not outlive it.
std::unique_ptr<platform::db::Query> DemoDatabase::demoList(const QString &where)
{
    auto query = std::make_unique<platform::db::Query>(*m_session);
    query->setSqlText(QStringLiteral("select codigo, nome, valor, data_compra, quantidade, observacao\n"
                                     "from public.demo_fornecedor\n")
                      + where + QStringLiteral("\norder by codigo"));
    query->open();
    const struct {
        const char *field;
        const char *label;
        const char *mask;
    } columns[] = {
        {"codigo", "Código", ""},
        {"nome", "Nome", ""},
        {"valor", "Valor", "##,###,##0.00"},
        {"data_compra", "Data da Compra", "DD/MM/YYYY"},
        {"quantidade", "Qtde.", ""},
        {"observacao", "Observação", ""},
    };
    for (const auto &c : columns) {
        const platform::db::Field field = query->fieldByName(QString::fromLatin1(c.field));
        field.setDisplayLabel(QString::fromUtf8(c.label));
        field.setDisplayFormat(QString::fromLatin1(c.mask));
    }
    return query;
}

DemoDatabase *DemoDatabaseTest::s_db = nullptr;

} // namespace printtest
