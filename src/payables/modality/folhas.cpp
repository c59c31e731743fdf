#include "folhas.h"

#include "chavepix.h"
#include "codigobarras.h"
#include "leiautecodbar.h"

#include "dbradiogroup.h"
#include "dbtext.h"

#include "framework/NumEdit.h"
#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/slotguard.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace modalidade {

using platform::db::Query;
using platform::ui::DataLink;
using platform::ui::Messages;

namespace {

QLineEdit *linha(QFormLayout *f, const ContextoFolha &c, const QString &nome, const QString &rotulo,
                 const char *campo, int maximo = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(nome);
    if (maximo > 0)
        e->setMaxLength(maximo);
    DataLink::bind(e, c.linha, QLatin1String(campo));
    f->addRow(rotulo, e);
    return e;
}

QDateEdit *campoData(QFormLayout *f, const ContextoFolha &c, const QString &nome, const QString &rotulo, const char *campo)
{
    auto *e = new QDateEdit;
    e->setObjectName(nome);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    e->setSpecialValueText(QStringLiteral(" "));
    e->setMinimumDate(QDate(1900, 1, 1));
    e->setMaximumWidth(130);
    DataLink::bind(e, c.linha, QLatin1String(campo));
    f->addRow(rotulo, e);
    return e;
}

framework::TNumEdit *numero(QFormLayout *f, const ContextoFolha &c, const QString &nome, const QString &rotulo,
                            const char *campo)
{
    auto *e = new framework::TNumEdit;
    e->setObjectName(nome);
    e->setDecimals(2);
    e->setMaximumWidth(150);
    DataLink::bind(e, c.linha, QLatin1String(campo));
    f->addRow(rotulo, e);
    return e;
}

payables::DBRadioGroup *grupo(const QString &nome, const QString &titulo, const QStringList &itens,
                              const QStringList &valores)
{
    auto *g = new payables::DBRadioGroup(titulo);
    g->setObjectName(nome);
    g->setItems(itens, valores);
    return g;
}

void garanteEdicao(Query *q)
{
    if (q->state() == Query::State::Browse)
        q->edit();
}

bool emEdicao(const Query *q)
{
    return q->state() == Query::State::Edit || q->state() == Query::State::Insert;
}

// The payee's bank account.
QWidget *folhaCredito(const PerfilBanco &b, const PerfilFolha &folha, const ContextoFolha &c, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    auto *f = new QFormLayout;
    v->addLayout(f);
    const QString s = b.sufixo + folha.nome;
    auto *banco = new QLineEdit;
    banco->setObjectName("dbeCodBancoForn" + s);
    banco->setMaximumWidth(60);
    DataLink::bind(banco, c.linha, QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
    auto *nome = new payables::DBText(c.linha, QStringLiteral("BANCO_CREDITO"));
    nome->setObjectName("txtBancoCredito" + s);
    auto *h = new QHBoxLayout;
    h->addWidget(banco);
    h->addWidget(nome, 1);
    f->addRow(QStringLiteral("Banco"), h);
    auto par = [&](const QString &rotulo, const QString &n1, const char *c1, int m1, const QString &n2, const char *c2) {
        auto *e1 = new QLineEdit;
        e1->setObjectName(n1 + s);
        e1->setMaxLength(m1);
        DataLink::bind(e1, c.linha, QLatin1String(c1));
        auto *e2 = new QLineEdit;
        e2->setObjectName(n2 + s);
        e2->setMaxLength(2);
        e2->setMaximumWidth(40);
        DataLink::bind(e2, c.linha, QLatin1String(c2));
        auto *l = new QHBoxLayout;
        l->addWidget(e1);
        l->addWidget(new QLabel(QStringLiteral("-")));
        l->addWidget(e2);
        l->addStretch();
        f->addRow(rotulo, l);
    };
    par(QStringLiteral("Agência"), "dbeAgenciaForn", "CODIGO_AGENCIA_FORNECEDOR", 10, "dbeDigAgenciaForn",
        "DIGITO_AGENCIA_FORNECEDOR");
    par(QStringLiteral("Conta Corrente"), "dbeContaForn", "CONTA_CORRENTE_FORNECEDOR", 20, "dbeDigContaForn",
        "DIGITO_CONTA_FORNECEDOR");
    auto *tipoConta = grupo("rgTipoConta" + s, QStringLiteral(" Tipo de Conta "),
                            {QStringLiteral("Conta Corrente"), QStringLiteral("Poupança")}, {"1", "2"});
    tipoConta->bind(c.linha, QStringLiteral("TIPO_CONTA"));
    v->addWidget(tipoConta);
    if (!b.camaraCompensacao.isEmpty()) {
        auto *camara = grupo(b.camaraCompensacao, QStringLiteral(" Câmara de Compensação "),
                             {QStringLiteral("DOC"), QStringLiteral("TED"), QStringLiteral("PIX")},
                             {"700", "018", "009"});
        camara->bind(c.linha, QStringLiteral("CODIGO_COMPENSACAO"));
        v->addWidget(camara);
        auto *pix = new FolhaPix(b, c, w);
        pix->setObjectName("pnl" + b.sufixo + "Pix");
        v->addWidget(pix);
    }
    if (folha.nome == b.folhaDoc && !b.finalidadeDocTitulo.isEmpty() && c.titulo) {
        // The DOC purpose is kept on the title. It is offered only for a DOC
        // between accounts of the same holder (DOC/TED type "D").
        auto *finalidade = grupo(b.finalidadeDocTitulo, QStringLiteral(" Finalidade "),
                                 {QStringLiteral("Crédito em Conta Corrente"),
                                  QStringLiteral("DOC para Depósito Judicial")},
                                 {"1", "12"});
        finalidade->bind(c.titulo, QStringLiteral("FINALIDADE_DOC"));
        v->addWidget(finalidade);
        Query *row = c.linha;
        auto ajusta = [row, finalidade] {
            const platform::db::Field f = row->findField(QStringLiteral("CAMPO_LIVRE"));
            const bool mesmaTitularidade = row->isActive() && row->currentRow() >= 0 && f.isValid() &&
                                           f.asString().trimmed() == QLatin1String("D");
            finalidade->setVisible(mesmaTitularidade);
        };
        QObject::connect(row, &Query::rowChanged, finalidade, ajusta);
        QObject::connect(row, &Query::currentRowChanged, finalidade, ajusta);
        QObject::connect(row, &Query::reset, finalidade, ajusta);
        ajusta();
    }
    v->addStretch();
    return w;
}

QWidget *folhaTributo(const PerfilBanco &b, const PerfilFolha &folha, const ContextoFolha &c, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *f = new QFormLayout(w);
    const QString s = b.sufixo + folha.nome;
    auto *tipo = grupo("rgTipoContribuinte" + s, QStringLiteral(" Identificação do Contribuinte "),
                       {QStringLiteral("CNPJ"), QStringLiteral("CPF"), QStringLiteral("NIT / PIS / PASEP"),
                        QStringLiteral("CEI")},
                       {"1", "2", "3", "4"});
    tipo->bind(c.linha, QStringLiteral("TIPO_CONTRIBUINTE"));
    f->addRow(tipo);
    linha(f, c, "dbeIdContribuinte" + s, QStringLiteral("Contribuinte"), "ID_CONTRIBUINTE", 14);
    linha(f, c, "dbeNomeContribuinte" + s, QStringLiteral("Nome"), "NOME_CONTRIBUINTE", 100);
    linha(f, c, "dbeCodigoReceita" + s, QStringLiteral("Código da Receita"), "CODIGO_RECEITA_TRIBUTO", 6);
    linha(f, c, "dbeReferencia" + s, QStringLiteral("Número de Referência"), "NUMERO_REFERENCIA_TRIBUTO", 20);
    linha(f, c, "dbeExercicio" + s, QStringLiteral("Período de Apuração"), "EXERCICIO", 8);
    campoData(f, c, "dbeVencimento" + s, QStringLiteral("Vencimento"), "DATA_VENCIMENTO_BOLETO");
    numero(f, c, "dbeReceitaBruta" + s, QStringLiteral("Receita Bruta Acumulada"), "VALOR_RECEITA_BRUTA_ACUMULADA");
    numero(f, c, "dbeOutrasEntidades" + s, QStringLiteral("Outras Entidades"), "VALOR_OUTRAS_ENTIDADES");
    return w;
}

QWidget *folhaIpva(const PerfilBanco &b, const PerfilFolha &folha, const ContextoFolha &c, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *f = new QFormLayout(w);
    const QString s = b.sufixo + folha.nome;
    linha(f, c, "dbeRenavam" + s, QStringLiteral("Renavam"), "RENAVAM", 11);
    linha(f, c, "dbePlaca" + s, QStringLiteral("Placa"), "PLACA", 7);
    linha(f, c, "dbeUF" + s, QStringLiteral("UF"), "UNIDADE_FEDERATIVA", 2);
    linha(f, c, "dbeMunicipio" + s, QStringLiteral("Código do Município"), "CODIGO_MUNICIPIO", 7);
    auto *parcela = grupo("rgParcela" + s, QStringLiteral(" Parcela "),
                          {QStringLiteral("Pagamento de DPVAT"), QStringLiteral("Parcela Única com Desconto"),
                           QStringLiteral("Parcela Única sem Desconto"), QStringLiteral("Parcela Nº 1"),
                           QStringLiteral("Parcela Nº 2"), QStringLiteral("Parcela Nº 3"), QStringLiteral("Parcela Nº 4"),
                           QStringLiteral("Parcela Nº 5"), QStringLiteral("Parcela Nº 6")},
                          {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
    parcela->bind(c.linha, QStringLiteral("NUMERO_PARCELA_NOTIFICACAO"));
    f->addRow(parcela);
    linha(f, c, "dbeExercicio" + s, QStringLiteral("Exercício"), "EXERCICIO", 4);
    return w;
}

} // namespace

QWidget *criaFolha(const PerfilBanco &banco, const PerfilFolha &folha, const ContextoFolha &contexto, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (folha.tipo) {
    case TipoFolha::CreditoConta:
        w = folhaCredito(banco, folha, contexto, parent);
        break;
    case TipoFolha::Boleto:
        w = new FolhaBoleto(banco, contexto, parent);
        break;
    case TipoFolha::ContaCodigoBarras:
        w = new FolhaContaCodigoBarras(banco, contexto, parent);
        break;
    case TipoFolha::TributoSemCodigo:
        w = folhaTributo(banco, folha, contexto, parent);
        break;
    case TipoFolha::Ipva:
        w = folhaIpva(banco, folha, contexto, parent);
        break;
    case TipoFolha::Pix:
        w = new FolhaPix(banco, contexto, parent);
        break;
    }
    w->setObjectName(folha.nome);
    return w;
}

// ---------------------------------------------------------------- slips

FolhaBoleto::FolhaBoleto(const PerfilBanco &banco, const ContextoFolha &contexto, QWidget *parent)
    : QWidget(parent), m_contexto(contexto)
{
    auto *v = new QVBoxLayout(this);
    leiaute = grupo(banco.leiauteBoleto, QString(), {QStringLiteral("Código de Barra"), QStringLiteral("Linha Digitável")},
                    {"0", "1"});
    leiaute->setItemIndex(0);
    v->addWidget(leiaute);
    auto *f = new QFormLayout;
    v->addLayout(f);
    auto *tipo = new QLineEdit;
    tipo->setObjectName("dbeTipoCodBar" + banco.sufixo);
    tipo->setMaximumWidth(60);
    DataLink::bind(tipo, contexto.linha, QStringLiteral("ID_TIPO_CODBAR"));
    f->addRow(QStringLiteral("Tipo do Código de Barras"), tipo);
    codigoBarra = new QLineEdit;
    codigoBarra->setObjectName(banco.codBarBoleto);
    codigoBarra->setMaxLength(60);
    f->addRow(QStringLiteral("Código"), codigoBarra);
    Grid = new QTableWidget(0, 2, this);
    Grid->setObjectName("Grid" + banco.sufixo);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Valor")});
    Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Grid->verticalHeader()->hide();
    v->addWidget(Grid, 1);

    platform::ui::ExitHandler::set(codigoBarra, [this] { SetarCodBarraBoleto(); });
    connect(codigoBarra, &QLineEdit::returnPressed, this,
            platform::ui::guard([this] { SetarCodBarraBoleto(); }));
    connect(leiaute, &payables::DBRadioGroup::clicked, this, platform::ui::guard([this](int) { MostraCamposBoleto(); }));
    connect(Grid, &QTableWidget::itemChanged, this, platform::ui::guard([this](QTableWidgetItem *) {
                if (!m_preenchendo)
                    SetaValorCampoBoleto(false);
            }));
    // A new type of layout shows its fields (on the sheet the user sees).
    connect(contexto.linha, &Query::rowChanged, this, [this](int) {
        if (!isVisible() || m_preenchendo)
            return;
        const int tipo = m_contexto.linha->fieldByName(QStringLiteral("ID_TIPO_CODBAR")).asInteger();
        if (tipo == m_tipoMostrado)
            return;
        platform::ui::guarded([this] { MostraCamposBoleto(); });
    });
}

int FolhaBoleto::tipoCodBar() const
{
    return m_contexto.linha->fieldByName(QStringLiteral("ID_TIPO_CODBAR")).asInteger();
}

namespace {

ColunasModalidade colunasDoCatalogo()
{
    Query q(framework::DataBase());
    q.setSql({QStringLiteral("SELECT /*PRG #6018 */ NOME_CAMPO, NUMERICO FROM XARVO_FIN.V_CAMPO_CONFIG_BOLETO")});
    q.open();
    ColunasModalidade colunas;
    for (q.first(); !q.eof(); q.next())
        colunas.insert(q.fieldByName(QStringLiteral("NOME_CAMPO")).asString(),
                       q.fieldByName(QStringLiteral("NUMERICO")).asInteger() != 0);
    return colunas;
}

QList<CampoLeiaute> leiauteDoTipo(int tipoCodBar, int tipo)
{
    Query q(framework::DataBase());
    q.setSql({QStringLiteral("SELECT /*PRG #6018 */ ORDEM, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO"),
              QStringLiteral("  FROM XARVO_FIN.V_CONFIG_BOLETO"),
              QStringLiteral(" WHERE COALESCE(ID_TIPO_CODBAR, 0) = CAST(:ID_TIPO_CODBAR AS integer)"),
              QStringLiteral("   AND TIPO = CAST(:TIPO AS integer)"),
              QStringLiteral(" ORDER BY ORDEM")});
    q.setParam(QStringLiteral("ID_TIPO_CODBAR"), tipoCodBar);
    q.setParam(QStringLiteral("TIPO"), tipo);
    q.open();
    QList<CampoLeiaute> campos;
    for (q.first(); !q.eof(); q.next())
        campos.append({q.fieldByName(QStringLiteral("ORDEM")).asInteger(), q.fieldByName(QStringLiteral("NOME_CAMPO")).asString(),
                       q.fieldByName(QStringLiteral("POSICAO")).asInteger(), q.fieldByName(QStringLiteral("TAMANHO")).asInteger(),
                       q.fieldByName(QStringLiteral("DESCRICAO")).asString()});
    return campos;
}

} // namespace

void FolhaBoleto::SetarCodBarraBoleto()
{
    const QString codigo = codigoBarra->text().trimmed();
    if (codigo.isEmpty() || codigo == u"!")
        return;
    Query *row = m_contexto.linha;
    // The code must be sound before any piece of it reaches the row.
    const bool linhaDigitavel = leiaute->itemIndex() == 1;
    const QString digitos = SemSeparadores(codigo);
    QString erro = linhaDigitavel ? ConfereLinhaDigitavelBoleto(digitos) : ConfereCodigoBarraBoleto(digitos);
    if (erro.isEmpty() && digitos.size() != (linhaDigitavel ? 47 : 44))
        erro = linhaDigitavel ? msgQuantidadeLinhaDigitavel() : msgQuantidadeCodigoBarra();
    if (!erro.isEmpty()) {
        Messages::error(erro, this);
        platform::ui::abortSilently();
    }
    struct Reconstroi {
        FolhaBoleto *f;
        ~Reconstroi() { platform::ui::guarded([this] { f->MostraCamposBoleto(); }); }
    } reconstroi{this};

    const QList<CampoLeiaute> campos = leiauteDoTipo(tipoCodBar(), leiaute->itemIndex());
    CodigoBoleto boleto;
    DecompoeBoleto(digitos, QDate::currentDate(), boleto);
    garanteEdicao(row);
    row->fieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).setValue(boleto.codigoBarra);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BOLETO")).setValue(boleto.linhaDigitavel);
    if (campos.isEmpty())
        return;
    const DivisaoCodigo divisao = DivideCodigoPorLeiaute(digitos, campos, colunasDoCatalogo());
    if (!divisao.mensagem.isEmpty()) {
        Messages::error(divisao.mensagem, this);
        platform::ui::abortSilently();
    }
    for (const auto &[nome, valor] : divisao.valores)
        row->fieldByName(nome).setValue(valor);
}

void FolhaBoleto::MostraCamposBoleto()
{
    Query *row = m_contexto.linha;
    if (!row->isActive() || row->currentRow() < 0 || row->fieldByName(QStringLiteral("ID_TIPO_CODBAR")).isNull())
        return;
    Query q(framework::DataBase());
    q.setSql({QStringLiteral("SELECT /*PRG #6018 */ DISTINCT DESCRICAO, NOME_CAMPO, MIN(ORDEM) AS ORDEM"),
              QStringLiteral("  FROM XARVO_FIN.V_CONFIG_BOLETO"),
              QStringLiteral(" WHERE COALESCE(ID_TIPO_CODBAR, 0) = CAST(:ID_TIPO_CODBAR AS integer)"),
              QStringLiteral("   AND TIPO = CAST(:TIPO AS integer)"),
              QStringLiteral(" GROUP BY DESCRICAO, NOME_CAMPO ORDER BY 3")});
    q.setParam(QStringLiteral("ID_TIPO_CODBAR"), tipoCodBar());
    q.setParam(QStringLiteral("TIPO"), std::max(0, leiaute->itemIndex()));
    q.open();
    m_tipoMostrado = tipoCodBar();
    m_preenchendo = true;
    Grid->setRowCount(0);
    for (q.first(); !q.eof(); q.next()) {
        const QString nome = q.fieldByName(QStringLiteral("NOME_CAMPO")).asString().trimmed().toUpper();
        const int r = Grid->rowCount();
        Grid->insertRow(r);
        auto *descricao = new QTableWidgetItem(q.fieldByName(QStringLiteral("DESCRICAO")).asString());
        descricao->setFlags(descricao->flags() & ~Qt::ItemIsEditable);
        descricao->setData(Qt::UserRole, nome);
        Grid->setItem(r, 0, descricao);
        const platform::db::Field campo = row->findField(nome);
        Grid->setItem(r, 1, new QTableWidgetItem(campo.isValid() ? TextoCampoGrade(campo.value()) : QString()));
    }
    m_preenchendo = false;
}

void FolhaBoleto::SetaValorCampoBoleto(bool todosCampos)
{
    Query *row = m_contexto.linha;
    if (!emEdicao(row) || Grid->rowCount() == 0)
        return;
    auto escreve = [&](int r) {
        const QString nome = Grid->item(r, 0)->data(Qt::UserRole).toString();
        if (nome.isEmpty() || !Grid->item(r, 1))
            return;
        const QString valor = Grid->item(r, 1)->text().trimmed();
        row->fieldByName(nome).setValue(valor.isEmpty() ? QVariant() : QVariant(valor));
    };
    if (todosCampos) {
        for (int r = 0; r < Grid->rowCount(); ++r)
            escreve(r);
    } else if (Grid->currentRow() >= 0) {
        escreve(Grid->currentRow());
    }
}

// ---------------------------------------------------------------- bills and taxes

FolhaContaCodigoBarras::FolhaContaCodigoBarras(const PerfilBanco &banco, const ContextoFolha &contexto,
                                               QWidget *parent)
    : QWidget(parent), m_santander(banco.banco == 33), m_contexto(contexto)
{
    const NomesContaCodigoBarras &n = banco.conta;
    auto *v = new QVBoxLayout(this);
    leiaute = grupo(n.leiaute, QString(), {QStringLiteral("Código de Barra"), QStringLiteral("Linha Digitável")},
                    {"0", "1"});
    leiaute->setItemIndex(0);
    v->addWidget(leiaute);
    auto *f = new QFormLayout;
    v->addLayout(f);
    codigoBarra = linha(f, contexto, n.codigoBarra, QStringLiteral("Código de Barras"), "CODIGO_BARRA_BOLETO", 44);
    auto *blocos = new QHBoxLayout;
    static const char *campos[4] = {"LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                                    "LINHA_DIGITAVEL_BLOCO4"};
    for (int i = 0; i < 4; ++i) {
        bloco[i] = new QLineEdit;
        bloco[i]->setObjectName(n.bloco[i]);
        bloco[i]->setMaxLength(12);
        DataLink::bind(bloco[i], contexto.linha, QLatin1String(campos[i]));
        blocos->addWidget(bloco[i]);
        platform::ui::ExitHandler::set(bloco[i], [this, i] { blocoExit(i); });
    }
    f->addRow(QStringLiteral("Linha Digitável"), blocos);
    vencimento = campoData(f, contexto, n.vencimento, QStringLiteral("Vencimento"), "DATA_VENCIMENTO_BOLETO");
    valor = numero(f, contexto, n.valor, QStringLiteral("Valor"), "VALOR");
    campoData(f, contexto, "edtDataPagamento" + banco.sufixo + "CtaTriComCodigoBarra", QStringLiteral("Pagamento"),
         "DATA_PAGAMENTO_BOLETO");
    v->addStretch();
    platform::ui::ExitHandler::set(codigoBarra, [this] { codigoBarraExit(); });
    connect(leiaute, &payables::DBRadioGroup::clicked, this, platform::ui::guard([this](int i) {
                AjustaLayoutContasTributos(i == 1 ? QStringLiteral("L") : QStringLiteral("B"));
            }));
    AjustaLayoutContasTributos(QStringLiteral("B"));
}

void FolhaContaCodigoBarras::codigoBarraExit()
{
    const QString codigo = codigoBarra->text().trimmed();
    if (codigo.isEmpty())
        return;
    TCodBarFEBRABAN r;
    const QDate emissao = m_contexto.emissaoTitulo ? m_contexto.emissaoTitulo() : QDate();
    if (const QString erro = DecompoeCodBarFEBRABAN(codigo, emissao, r); !erro.isEmpty()) {
        Messages::error(erro, this);
        platform::ui::abortSilently();
    }
    Query *row = m_contexto.linha;
    garanteEdicao(row);
    row->fieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).setValue(r.codigoBarra);
    if (r.DataVencimento.isValid())
        row->fieldByName(QStringLiteral("DATA_VENCIMENTO_BOLETO")).setValue(r.DataVencimento);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BLOCO1")).setValue(r.linhaDigitavelBloco1);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BLOCO2")).setValue(r.linhaDigitavelBloco2);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BLOCO3")).setValue(r.linhaDigitavelBloco3);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BLOCO4")).setValue(r.linhaDigitavelBloco4);
    row->fieldByName(QStringLiteral("LINHA_DIGITAVEL_BOLETO")).setValue(r.linhaDigitavel());
    // Identifiers 7 and 9 carry a reference quantity, not money.
    if (r.valorMonetario()) {
        row->fieldByName(QStringLiteral("VALOR")).setValue(r.Valor);
        if (m_santander)
            row->fieldByName(QStringLiteral("VALOR_DOCUMENTO")).setValue(r.Valor);
    }
    vencimento->setReadOnly(r.DataVencimento.isValid());
}

void FolhaContaCodigoBarras::blocoExit(int indice)
{
    if (leiaute->itemIndex() != 1)
        return;
    const QString texto = bloco[indice]->text().trimmed();
    if (texto.isEmpty())
        return;
    if (texto.size() != 12) {
        Messages::warning(msgBlocoLinhaDigitavel(), this);
        bloco[indice]->setFocus();
        platform::ui::abortSilently();
    }
    const QString primeiro = bloco[0]->text().trimmed();
    if (primeiro.size() < 12) {
        Messages::warning(QStringLiteral("Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. "
                                         "Por favor verifique."),
                          this);
        bloco[indice]->setFocus();
        platform::ui::abortSilently();
    }
    if (const QString erro = ConfereBlocoLinhaDigitavel(texto, primeiro[2]); !erro.isEmpty()) {
        Messages::error(erro, this);
        bloco[indice]->setFocus();
        platform::ui::abortSilently();
    }
    QString linhaInteira;
    for (QLineEdit *b : bloco)
        linhaInteira += b->text().trimmed();
    if (linhaInteira.size() != 48)
        return;
    QString codigo;
    if (const QString erro = CodBarDaLinhaFEBRABAN(linhaInteira, codigo); !erro.isEmpty()) {
        Messages::error(erro, this);
        platform::ui::abortSilently();
    }
    garanteEdicao(m_contexto.linha);
    m_contexto.linha->fieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).setValue(codigo);
    codigoBarra->setText(codigo);
    codigoBarraExit();
}

void FolhaContaCodigoBarras::AjustaLayoutContasTributos(const QString &layout)
{
    const bool barra = layout == u"B";
    codigoBarra->setReadOnly(!barra);
    for (QLineEdit *b : bloco)
        b->setReadOnly(barra);
    const QDate emissao = m_contexto.emissaoTitulo ? m_contexto.emissaoTitulo() : QDate();
    const Query *row = m_contexto.linha;
    const bool fixo = row->isActive() && row->currentRow() >= 0
        && VencimentoCodBarValido(row->fieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).asString(), emissao);
    vencimento->setReadOnly(fixo);
    valor->setReadOnly(true);
}

// ---------------------------------------------------------------- PIX

FolhaPix::FolhaPix(const PerfilBanco &banco, const ContextoFolha &contexto, QWidget *parent)
    : QWidget(parent), m_contexto(contexto)
{
    const NomesPix &n = banco.pix;
    auto *v = new QVBoxLayout(this);
    QStringList tipos = {QStringLiteral("Telefone"), QStringLiteral("E-mail"), QStringLiteral("CPF/CNPJ"),
                         QStringLiteral("Chave Aleatória")};
    QStringList valores = {"01", "02", "03", "04"};
    if (banco.banco == 41) {
        tipos << QStringLiteral("Dados Bancários");
        valores << QStringLiteral("05");
    }
    tipoChave = grupo(n.tipoChave, QStringLiteral(" Tipo Chave "), tipos, valores);
    tipoChave->bind(contexto.linha, QStringLiteral("TIPO_CHAVE"));
    v->addWidget(tipoChave);
    v->addWidget(new QLabel(QStringLiteral("Chave PIX")));
    chave = new QPlainTextEdit;
    chave->setObjectName(n.chave);
    chave->setMaximumHeight(50);
    chave->setTabChangesFocus(true);
    DataLink::bind(chave, contexto.linha, QStringLiteral("CHAVE_PIX"));
    chave->installEventFilter(this);
    platform::ui::ExitHandler::set(chave, [this] { chaveExit(); });
    v->addWidget(chave);
    if (!n.qrCode.isEmpty()) {
        v->addWidget(new QLabel(QStringLiteral("QR-Code")));
        qrCode = new QPlainTextEdit;
        qrCode->setObjectName(n.qrCode);
        qrCode->setMaximumHeight(70);
        qrCode->setTabChangesFocus(true);
        DataLink::bind(qrCode, contexto.linha, QStringLiteral("PIX_QRCODE"));
        v->addWidget(qrCode);
    }
    if (!n.tipoConta.isEmpty()) {
        auto *conta = grupo(n.tipoConta, QStringLiteral(" Tipo de Conta "),
                            {QStringLiteral("Conta Corrente"), QStringLiteral("Conta Pagamento"),
                             QStringLiteral("Conta Poupança")},
                            {"01", "02", "03"});
        conta->bind(contexto.linha, QStringLiteral("TIPO_CONTA"));
        v->addWidget(conta);
    }
    v->addStretch();
}

QString FolhaPix::tipoAtual() const
{
    return tipoChave->value(tipoChave->itemIndex());
}

bool FolhaPix::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == chave && event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        const QString t = tecla->text();
        if (t.size() == 1 && t[0].isPrint()) {
            if (!AceitaCaractereChavePix(tipoAtual(), t[0]))
                return true;
            const QString prefixada = PrefixaChavePix(tipoAtual(), chave->toPlainText());
            if (prefixada != chave->toPlainText()) {
                chave->setPlainText(prefixada);
                chave->moveCursor(QTextCursor::End);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FolhaPix::chaveExit()
{
    const ConferenciaChavePix r = ConfereChavePix(tipoAtual(), chave->toPlainText());
    if (!r.mensagem.isEmpty()) {
        Messages::error(r.mensagem, this);
        platform::ui::abortSilently();
    }
    Query *row = m_contexto.linha;
    if (r.chave != row->fieldByName(QStringLiteral("CHAVE_PIX")).asString() && emEdicao(row))
        row->fieldByName(QStringLiteral("CHAVE_PIX")).setValue(r.chave.isEmpty() ? QVariant() : QVariant(r.chave));
}

} // namespace modalidade
