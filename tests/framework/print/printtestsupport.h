#pragma once

#include "platform/db/query.h"
#include "platform/db/session.h"

#include "qtestapp.h"
#include "testdatabase.h"

#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace printtest {

// Runs an outside program and returns what it wrote on stdout; fails the
// test when it cannot start or ends with an error.
QString runTool(const QString &program, const QStringList &arguments);

// The text of a PDF as pdftotext reads it (layout kept).
QString pdfText(const QString &path);
// Pages of a PDF as pdfinfo counts them.
int pdfPages(const QString &path);

// Every cell of every sheet of an .xlsx as openpyxl reads it:
// {"sheets": [{"title": ..., "max_row": n, "max_column": n,
//   "cells": {"A1": {"type": "str"|"int"|"float"|"datetime"|"bool", "value": ..., "format": ...}}}]}
QJsonDocument readXlsx(const QString &path);

// A suite's database with the demo supplier list, and a session on it.
class DemoDatabase {
public:
    DemoDatabase();

    platform::db::Session &session() { return *m_session; }
    // The demo list: Código (text codes with leading zeros), Nome, Valor
    // (money), Data da Compra, Qtde. (integer), ordered by code, with their
    // labels and masks set.
    std::unique_ptr<platform::db::Query> demoList(const QString &where = QString());

private:
    xarvo::test::TestDatabase m_db;
    std::unique_ptr<platform::db::Session> m_session;
};

// A fixture whose tests share one DemoDatabase, made when the suite starts
// and dropped when it ends.
class DemoDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new DemoDatabase; }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    static DemoDatabase *s_db;
};

} // namespace printtest
