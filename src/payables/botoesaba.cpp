/*
 * Builds rows of text-only tool buttons, ties keys to them and fits table columns to their
 * captions. Keys and context menu entries go through the button's own click, so whatever is
 * connected to the button serves them too.
 */
#include "botoesaba.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace payables {

QToolButton *botaoTexto(const char *nome, const QString &texto, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QVector<QToolButton *> barraBotoes(QVBoxLayout *layout, QWidget *aba,
                                   std::initializer_list<std::pair<const char *, QString>> botoes)
{
    auto *barra = new QHBoxLayout;
    QVector<QToolButton *> criados;
    for (const auto &[nome, texto] : botoes) {
        criados.append(botaoTexto(nome, texto, aba));
        barra->addWidget(criados.back());
    }
    barra->addStretch(1);
    layout->addLayout(barra);
    return criados;
}

void teclaClicaBotao(QWidget *w, const QKeySequence &tecla, QToolButton *botao, const char *nome, const QString &texto)
{
    auto *a = new QAction(texto, w);
    if (nome)
        a->setObjectName(QLatin1String(nome));
    a->setShortcut(tecla);
    // The key works only while w itself has the focus, so other widgets can give the same key to
    // other buttons.
    a->setShortcutContext(Qt::WidgetShortcut);
    w->addAction(a);
    // An action without text stays a bare shortcut and leaves the menu policy as it was.
    if (!texto.isEmpty())
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(a, &QAction::triggered, botao, [botao] {
        if (botao->isEnabled())
            botao->click();
    });
}

void colunasPelasLegendas(QTableView *grade)
{
    auto alarga = [grade] {
        QHeaderView *cabecalho = grade->horizontalHeader();
        if (!grade->model())
            return;
        const QFontMetrics medida(cabecalho->font());
        for (int c = 0; c < cabecalho->count(); ++c) {
            const QString legenda = grade->model()->headerData(c, Qt::Horizontal).toString();
            // Columns only grow: an 80-pixel caption needs 92, so a 60-pixel column becomes 92 and
            // a 100-pixel one stays.
            const int largura = medida.horizontalAdvance(legenda) + 12;
            if (cabecalho->sectionSize(c) < largura)
                cabecalho->resizeSection(c, largura);
        }
    };
    // The connections are tied to the model set at this moment, so the grid needs its model before
    // the call.
    QObject::connect(grade->model(), &QAbstractItemModel::modelReset, grade, alarga);
    QObject::connect(grade->model(), &QAbstractItemModel::headerDataChanged, grade, alarga);
    alarga();
}

} // namespace payables
