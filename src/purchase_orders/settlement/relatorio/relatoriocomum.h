#pragma once

// What the two designs of the settlement statement print alike: their
// fonts, labels and fields, and the small listings inside a band (fetus
// weighings, summaries, bank accounts).

#include "platform/report/report.h"

#include <tuple>
#include <vector>

namespace purchase_orders::settlement::relatorio {

// A4 inside 10 mm margins, in report units.
constexpr double Largura = 718;

QFont fonte(double pontos, bool negrito = false);
platform::report::ReportElement rotulo(const QString &nome, const QRectF &r, const QString &texto, bool negrito = false,
                                       Qt::Alignment alinhamento = Qt::AlignLeft);
platform::report::ReportElement campo(const QString &nome, const QRectF &r, const QString &coluna,
                                      const QString &mascara = {}, Qt::Alignment alinhamento = Qt::AlignLeft);
platform::report::ReportElement calculado(const QString &nome, const QRectF &r, platform::report::ComputeFunction f,
                                          const QString &mascara, bool negrito = false);

// A column of the statement's priced lines: title, field, mask, left and
// width, and whether it is a number (right-aligned).
struct Coluna {
    const char *titulo, *campo, *mascara;
    double esquerda, largura;
    bool numero;
};

// A bold label and, 2 units to its right, the field it names (12 high):
// label at (x, y) `larguraRotulo` wide, field `larguraCampo` wide.
struct CampoRotulado {
    const char *rotulo, *coluna, *mascara;
    double x, y, larguraRotulo, larguraCampo;
};
void adicionaCamposRotulados(platform::report::ReportBand &banda, const std::vector<CampoRotulado> &campos);

// The slaughter tickets' page footer: a rule, the software's mark, the user
// (`usuario`, `larguraUsuario` wide), the printing time at `xEmissao` and the
// page number in `pagina` (`tipoPagina`, after `prefixoPagina`).
void montaRodape(platform::report::Report &r, const QString &usuario, double larguraUsuario, double xEmissao,
                 const QRectF &pagina, platform::report::SystemData tipoPagina, const QString &prefixoPagina);

// Title, column titles and one detail row per row: (title, column, mask, left, width);
// a column with a mask is a number, right-aligned. An empty title leaves
// only the column titles.
using ColunaListagem = std::tuple<QString, QString, QString, double, double>;
void montaSubRelatorio(platform::report::Report &r, const QString &titulo, const std::vector<ColunaListagem> &colunas);

// The fetus weighings of a lot, with the totals of gross and net weight.
void montaPesagemFeto(platform::report::Report &r);

} // namespace purchase_orders::settlement::relatorio
