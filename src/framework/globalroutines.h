#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform::db {
class Query;
}

namespace framework {

// Small reads and writes every form uses. Each runs on the library's
// connection (DataBase()), in whatever transaction is open there, and passes
// database errors (platform::db::DbError) to its caller unless said otherwise.

// --- session, user and company -------------------------------------------

// The database user as the ERP names it (upper case).
QString RetornaUsuario();
// The numeric id of the database user.
int RetornaCodigoUsuario();
// The session's current company.
int RetornaEmpresa();
// The server's clock (statement time, to the second).
QDateTime DataHoraServidor();
// "<Todas>" for 0 or less; else the company's name in upper case ("" when unknown).
QString RetornaNomeEmpresa(double codigo);
// The current company's logo; a null image when there is none or anything fails.
QImage RetornaLogotipo();

// Reads the host's "*BDE*" hand-over rows as "KEY=value" lines in their order
// and deletes them (no commit of its own): they can be read once.
QString LeParametrosSessao();

// --- look-ups ---------------------------------------------------------------

// SELECT campo FROM tabela WHERE campoChave = :1 [AND (condicao)]: the first
// column of the first row, or a null QVariant. tabela and campoChave must be
// names ("schema.table", "column"); campo a name or a simple function of one
// (upper/lower/trim/substr of a column); condicao a program constant. The
// value is bound as text. Anything else throws std::invalid_argument.
QVariant BuscaValor(const QString &tabela, const QString &campo, const QString &campoChave,
                    const QString &condicao, const QVariant &valor);

// One column of a record found by BuscaRegistro: name, type and value as text
// (empty text for a null).
struct CampoRegistro {
    QString nome;
    unsigned tipo = 0;
    QString valor;
};
// The same statement with a list of columns (names only); the value bound as
// it is. std::nullopt when there is no row.
std::optional<QList<CampoRegistro>> BuscaRegistro(const QString &tabela, const QStringList &campos,
                                                  const QString &campoChave, const QString &condicao,
                                                  const QVariant &valor);

// A column of the configuration row; null when the table is empty. coluna
// must be a column name.
QVariant ValorConfiguracao(const QString &coluna);
// The entity's "ativa" flag; 0 when there is no such entity.
int EntidadeAtiva(double idEntidade);
// True when the API whose name contains nomeApi has a URL and the resource nomeRecurso.
bool RecursoApiHabilitado(const QString &nomeApi, const QString &nomeRecurso);
int LiberacaoVencimentoPagar(double codigoEmpresa, double codigoFornecedor, const QString &numeroTitulo,
                             const QString &usuarioLiberado, const QDateTime &dataVencimento);
// The next value of a sequence ("schema.sequence"); "Sequence <name> não existe!" on any failure.
double ProximoSequencial(const QString &sequence);

// --- audit -------------------------------------------------------------------

// Set by the list-form bases when one is created; the audit writer waits for it.
extern bool FormularioListaCriado;

// Writes one audit row when the configuration's "ativa_log_auditoria" is 0,
// the user is not the schema owner and a list form exists. The row goes
// through a connection of its own, so it never commits, aborts or waits on
// the caller's transaction; a failure of the insert itself is ignored.
void GravaLogAuditoria(const QString &log, const QString &acao, const QString &formulario);

// --- the IN-list table --------------------------------------------------------

void ApagaClausulaIn(int chave);
// Stores one value under chave: numbers in NUMERO, dates in DATA, texts in
// CARACTER, bound with their own types. Any other kind of value (booleans,
// nulls...) throws std::invalid_argument "Tipo de dado inválido!" before
// anything is written.
void GravaClausulaIn(int chave, const QVariant &valor);

// --- data sets ------------------------------------------------------------------

// Whether the current row really differs from what was loaded: in edit state
// a field whose text changed, in insert state a field that is not null.
bool RegistroAlterado(const platform::db::Query *query);

// AlternaBlocosSQL (sqltext.h) on a query's text.
void AlternaBlocosSQL(platform::db::Query &query, const QStringList &nomes, bool ativa);
// SubstituiTexto on each line of a query's text.
void TrocaTextoSQL(platform::db::Query &query, const QString &antigo, const QString &novo);

// A new open query with one SQL text; the caller owns it.
platform::db::Query *AbreQuery(const QString &sql);

QVariant IIf(bool condicao, const QVariant &seVerdadeiro, const QVariant &seFalso);

// True for "name" or "schema.name" (letters, digits, "_" and "$", not starting with a digit).
bool isSqlName(const QString &text);

} // namespace framework
