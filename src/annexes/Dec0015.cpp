/*
 * The workspace window for one declaration's annexes: a tab for the ECF annex (search, document
 * list, detail boxes, item list, import, validation and deletion) and a tab for series D, whose
 * data page and delete frame come from AnexoSerieD. The constructor fixes the declaration key from
 * the context, builds every widget in montar and then loads the ECF documents, both validation
 * logs and the series-D ranges in Form_Load. One instance at a time is tracked in g_instancia, so
 * the registered "Anexos" service brings the open window forward instead of building a second one.
 * Validation runs a check and then reloads the matching log page. Deletion runs inside a local
 * transaction and compares the annex row count before and after.
 */
#include "Dec0015.h"

#include "AnexoSerieD.h"
#include "ConsultasAnexos.h"
#include "ImportacoesAnexos.h"
#include "PELK_ECF_Detalhe.h"
#include "PELK_ECF_Detalhe_R05.h"
#include "PELK_SerieD_Detalhe.h"

#include "EdicaoTexto.h"
#include "Erro.h"
#include "JanelaPrincipal.h"
#include "LimiteDigitacao.h"
#include "ListView.h"
#include "Medidas.h"
#include "Mensagens.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "NomesServicos.h"
#include "Servicos.h"
#include "Transacao.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace pelk;
using anexos::CupomEcf;
using anexos::DocumentoLog;
using anexos::FiltroCuponsEcf;
using anexos::ItemCupomEcf;
using anexos::LinhaLog;
using anexos::contarLinhasAnexoEcf;
using anexos::cuponsEcf;
using anexos::itensCupomEcf;
using anexos::linhasLog;

namespace {

// The open workspace, if any. QPointer turns null by itself when the widget is destroyed. The
// destructor also clears it, and both instancia() and the registered service read it.
QPointer<Dec0015> g_instancia;

// Caption of every message box this window shows.
const QString Titulo = QStringLiteral("Aviso do Sistema");
// Object name handed to tratarErro when a validation or deletion step throws.
const QString Objeto = QStringLiteral("Dec0015");

// The grey of the boxes the user cannot type in.
const QColor CinzaBloqueado(0xE0, 0xE0, 0xE0);

// A cash register's serial takes up to 20 characters of any kind: its boxes show the widest whole.
const QString SerieMaisLarga = QString(20, QLatin1Char('W'));

// Texts of the search boxes: the serial, the CPF/CNPJ and the COO (index 2 is the date box).
constexpr int PesqSerie = 0;
// Slots in txtECFDetalhePesq. The date is not one of them: it is typed in MskDataEmissaoPesq, so
// montarPaginaECF never fills slot 2.
constexpr int PesqCpfCnpj = 1;
constexpr int PesqCoo = 3;

// Columns of the document list, in the order the detail boxes take them.
enum ColunaDocumento {
    // Column i of a document row is copied into detail box txtECFDetalhe[i], and
    // ColBruto..ColAcrescimo are the right-aligned value boxes, so the order here must match the
    // list header and the detail labels. ColunasDocumento is the count, 10.
    ColSerie, ColCcf, ColCoo, ColData, ColBruto, ColLiquido, ColIcms, ColDesconto, ColAcrescimo, ColCpfCnpj,
    ColunasDocumento
};

// Drops every non-digit. For example, "123.456.789-01" gives "12345678901" and "25/12/2015" gives
// "25122015". An empty or all-symbol text gives an empty string.
QString apenasDigitos(const QString &texto)
{
    QString r;
    for (const QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}

// "00000000000000": a CPF keeps its leading zeros, as the buyer's number is stored as a number.
QVariant cpfCnpjExibido(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    // Truncates to a whole number and pads to 14 digits. For example, a stored 12345678901 shows
    // as "00012345678901". A null value stays null, so the cell stays empty.
    return QString::number(qint64(v.toDouble())).rightJustified(14, QLatin1Char('0'));
}

// A plain number as the lists show it: no thousands, a comma before any decimals.
QString numeroSimples(const QVariant &v)
{
    if (v.isNull())
        return QString();
    // 'g' with 15 significant digits drops trailing zeros, so 2.5 shows as "2,5" and 3.0 shows as
    // "3".
    return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The Base role is the colour behind a line edit's text, so only the box's background changes.
void pintarFundo(QLineEdit *caixa, const QColor &cor)
{
    QPalette p = caixa->palette();
    p.setColor(QPalette::Base, cor);
    caixa->setPalette(p);
}

}  // namespace

// ---- construction -------------------------------------------------------------------------

Dec0015::Dec0015(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Dec0015"));
    // Closing the window deletes it, and the destructor then releases g_instancia.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Selecione o anexo que deseja declarar"));
    // Set before anything is built, so instancia() finds this window for as long as it exists.
    g_instancia = this;
    // The key is fixed before anything is built: the series-D page is made for it.
    if (const auto k = ChaveDeclaracao::doContexto())
        m_chave = *k;
    // The widgets must exist before Form_Load, which fills them.
    montar();
    Form_Load();
}

Dec0015::~Dec0015()
{
    // Another workspace may have been recorded since, so only this window's own entry is cleared.
    if (g_instancia == this)
        g_instancia = nullptr;
}

Dec0015 *Dec0015::instancia() { return g_instancia; }

// Built on first use and owned by this window. The R05 and series-D detail objects below follow
// the same pattern, so a window that never validates or deletes never creates them.
PELK_ECF_Detalhe &Dec0015::objECFDetalhe()
{
    if (!m_objECFDetalhe)
        m_objECFDetalhe = std::make_unique<PELK_ECF_Detalhe>();
    return *m_objECFDetalhe;
}

PELK_ECF_Detalhe_R05 &Dec0015::objECFDetalheR05()
{
    if (!m_objECFDetalheR05)
        m_objECFDetalheR05 = std::make_unique<PELK_ECF_Detalhe_R05>();
    return *m_objECFDetalheR05;
}

PELK_SerieD_Detalhe &Dec0015::objSerieDDetalhe()
{
    if (!m_objSerieDDetalhe)
        m_objSerieDDetalhe = std::make_unique<PELK_SerieD_Detalhe>();
    return *m_objSerieDDetalhe;
}

void Dec0015::montar()
{
    // botao creates a button owned by this window with a standard style icon. The tab buttons are
    // moved to their tab afterwards.
    auto nomear = [](QWidget *w, const QString &nome) { w->setObjectName(nome); };
    auto botao = [this, &nomear](const QString &texto, const char *nome, QStyle::StandardPixmap icone) {
        auto *b = new QPushButton(texto, this);
        nomear(b, QLatin1String(nome));
        b->setIcon(style()->standardIcon(icone));
        return b;
    };

    // Header strip: picture, title, the line that says what to do, and the only way out.
    auto *faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("Faixa"));
    faixa->setAutoFillBackground(true);
    QPalette pf = faixa->palette();
    pf.setColor(QPalette::Window, Qt::white);
    pf.setColor(QPalette::WindowText, Qt::black);
    faixa->setPalette(pf);
    auto *imagem = new QLabel(faixa);
    imagem->setObjectName(QStringLiteral("Image1"));
    imagem->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    auto *titulo = new QLabel(QStringLiteral("Importação de Anexos da PELK"), faixa);
    titulo->setObjectName(QStringLiteral("Label1"));
    QFont ft = titulo->font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() + 3);
    titulo->setFont(ft);
    auto *linha = new QLabel(QStringLiteral("Selecione o anexo que deseja declarar"), faixa);
    linha->setObjectName(QStringLiteral("Label2"));
    // Closing runs CmdSair_Click, which goes through the LigarAbrir service before closing.
    cmdSair = botao(QStringLiteral("&Fechar"), "cmdSair", QStyle::SP_DialogCloseButton);
    auto *lf = new QHBoxLayout(faixa);
    lf->setContentsMargins(12, 8, 12, 8);
    lf->addWidget(imagem, 0, Qt::AlignTop);
    auto *lt = new QVBoxLayout;
    lt->setSpacing(2);
    lt->addWidget(titulo);
    lt->addWidget(linha);
    lf->addLayout(lt, 1);
    lf->addWidget(cmdSair, 0, Qt::AlignVCenter);

    // The two annexes, each with its actions above its pages.
    sstAnexoPELK = new QTabWidget(this);
    nomear(sstAnexoPELK, QStringLiteral("sstAnexoPELK"));

    // ECF.
    auto *abaECF = new QWidget;
    abaECF->setObjectName(QStringLiteral("abaAnexoECF"));
    cmdImportarAnexoECF = botao(QStringLiteral("Importar Anexo"), "cmdImportarAnexoECF", QStyle::SP_DialogOpenButton);
    cmdValidarAnexoECF = botao(QStringLiteral("Validar Anexo"), "cmdValidarAnexoECF", QStyle::SP_DialogApplyButton);
    fraECFExclusao = new QGroupBox(QStringLiteral("Opção de Exclusão:"), abaECF);
    nomear(fraECFExclusao, QStringLiteral("fraECFExclusao"));
    optECFExclusao[0] = new QRadioButton(QStringLiteral("Todos"), fraECFExclusao);
    optECFExclusao[1] = new QRadioButton(QStringLiteral("Uma Máquina"), fraECFExclusao);
    // Gives the names "optECFExclusao(0)" and "optECFExclusao(1)".
    for (int i = 0; i < 2; ++i)
        nomear(optECFExclusao[i], QStringLiteral("optECFExclusao(%1)").arg(i));
    optECFExclusao[0]->setChecked(true);
    auto *rotuloExclusao = new QLabel(QStringLiteral("No.Série ECF"), fraECFExclusao);
    txtECFDetalheExclusao = new QLineEdit(fraECFExclusao);
    nomear(txtECFDetalheExclusao, QStringLiteral("txtECFDetalheExclusao"));
    limitarDigitacao(txtECFDetalheExclusao, 20);
    // Wide enough for 20 'W's, the widest serial the 20-character limit allows.
    txtECFDetalheExclusao->setMinimumWidth(larguraPara(txtECFDetalheExclusao, SerieMaisLarga));
    rotuloExclusao->setBuddy(txtECFDetalheExclusao);
    txtECFDetalheExclusao->setEnabled(false);
    pintarFundo(txtECFDetalheExclusao, CinzaBloqueado);
    cmdExcluirAnexoECF = new QPushButton(QStringLiteral("Excluir Anexo"), fraECFExclusao);
    nomear(cmdExcluirAnexoECF, QStringLiteral("cmdExcluirAnexoECF"));
    cmdExcluirAnexoECF->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    auto *le = new QHBoxLayout(fraECFExclusao);
    le->addWidget(optECFExclusao[0]);
    le->addWidget(optECFExclusao[1]);
    le->addSpacing(12);
    le->addWidget(rotuloExclusao);
    le->addWidget(txtECFDetalheExclusao);
    le->addWidget(cmdExcluirAnexoECF);
    auto *acoesECF = new QHBoxLayout;
    acoesECF->addWidget(cmdImportarAnexoECF, 0, Qt::AlignBottom);
    acoesECF->addWidget(cmdValidarAnexoECF, 0, Qt::AlignBottom);
    acoesECF->addStretch(1);
    acoesECF->addWidget(fraECFExclusao);
    sstAnexoECF = new QTabWidget(abaECF);
    nomear(sstAnexoECF, QStringLiteral("sstAnexoECF"));
    sstAnexoECF->addTab(montarPaginaECF(), QStringLiteral("Dados ECF"));
    // montarPaginaLog hands back the list, message box and counter through its reference
    // parameters. ltvValidacaoLog must therefore be set here, before the itemClicked connection at
    // the end of montar.
    sstAnexoECF->addTab(montarPaginaLog(ltvValidacaoLog, txtECFMensagem, lblECFErros, "ltvValidacaoLog",
                                        "txtECFMensagem", "lblECFErros"),
                        QStringLiteral("Erros no Arquivo"));
    auto *la = new QVBoxLayout(abaECF);
    la->addLayout(acoesECF);
    la->addWidget(sstAnexoECF, 1);
    // The buttons were created owned by the window itself. Reparenting them to the tab keeps them
    // with the page they sit on.
    cmdImportarAnexoECF->setParent(abaECF);
    cmdValidarAnexoECF->setParent(abaECF);

    // Series D: its data page and its delete frame are the series-D page's own.
    m_serieD = new anexos::AnexoSerieD(m_chave, this);
    auto *abaSerieD = new QWidget;
    abaSerieD->setObjectName(QStringLiteral("abaAnexoSerieD"));
    cmdImportarAnexoSerieD =
        botao(QStringLiteral("Importar Anexo"), "cmdImportarAnexoSerieD", QStyle::SP_DialogOpenButton);
    cmdValidarAnexoSerieD =
        botao(QStringLiteral("Validar Anexo"), "cmdValidarAnexoSerieD", QStyle::SP_DialogApplyButton);
    cmdImportarAnexoSerieD->setParent(abaSerieD);
    cmdValidarAnexoSerieD->setParent(abaSerieD);
    auto *acoesSerieD = new QHBoxLayout;
    acoesSerieD->addWidget(cmdImportarAnexoSerieD, 0, Qt::AlignBottom);
    acoesSerieD->addWidget(cmdValidarAnexoSerieD, 0, Qt::AlignBottom);
    acoesSerieD->addStretch(1);
    // A null frame is simply left out of the action row.
    if (QWidget *quadro = m_serieD->quadroExclusao())
        acoesSerieD->addWidget(quadro);
    sstAnexoSerieD = new QTabWidget(abaSerieD);
    nomear(sstAnexoSerieD, QStringLiteral("sstAnexoSerieD"));
    QWidget *paginaSerieD = m_serieD->pagina();
    sstAnexoSerieD->addTab(paginaSerieD ? paginaSerieD : new QWidget, QStringLiteral("Dados Serie D"));
    sstAnexoSerieD->addTab(montarPaginaLog(ltvValidacaoLogSerieD, txtSerieDMensagem, lblSerieDErros,
                                           "ltvValidacaoLogSerieD", "txtSerieDMensagem", "lblSerieDErros"),
                           QStringLiteral("Erros nos Dados"));
    auto *ls = new QVBoxLayout(abaSerieD);
    ls->addLayout(acoesSerieD);
    ls->addWidget(sstAnexoSerieD, 1);

    // ECF is tab 0, the tab Form_Load selects last.
    sstAnexoPELK->addTab(abaECF, QStringLiteral("Anexo PAF-ECF"));
    sstAnexoPELK->addTab(abaSerieD, QStringLiteral("Anexo Saída Talão"));

    // The wait frame, over the pages while a cross-check runs.
    Fra_Alerta = new QGroupBox(QStringLiteral("  AGUARDE PROCESSAMENTO  "), this);
    nomear(Fra_Alerta, QStringLiteral("Fra_Alerta"));
    Fra_Alerta->setAutoFillBackground(true);
    QFont fa = Fra_Alerta->font();
    fa.setBold(true);
    fa.setPointSizeF(fa.pointSizeF() + 4);
    Fra_Alerta->setFont(fa);
    // Colours only the frame's title green. The selector names the frame, so its children keep
    // their own colours.
    Fra_Alerta->setStyleSheet(QStringLiteral("QGroupBox#Fra_Alerta { color: #008000; }"));
    PrgTermo = new QProgressBar(Fra_Alerta);
    nomear(PrgTermo, QStringLiteral("PrgTermo"));
    PrgTermo->setRange(0, 100);
    PrgTermo->setValue(0);
    // The bar keeps the window's normal font instead of the enlarged bold frame font.
    PrgTermo->setFont(font());
    auto *lp = new QVBoxLayout(Fra_Alerta);
    lp->addWidget(PrgTermo);
    // At least 60 average characters wide, or wider if the frame's own size hint asks for it.
    Fra_Alerta->resize(Fra_Alerta->sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 60, 0)));
    Fra_Alerta->hide();

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 8, 8, 8);
    corpo->addWidget(sstAnexoPELK, 1);
    auto *geral = new QVBoxLayout(this);
    geral->setContentsMargins(0, 0, 0, 0);
    geral->setSpacing(0);
    geral->addWidget(faixa);
    geral->addLayout(corpo, 1);

    connect(cmdSair, &QPushButton::clicked, this, &Dec0015::CmdSair_Click);
    connect(cmdImportarAnexoECF, &QPushButton::clicked, this, &Dec0015::cmdImportarAnexoECF_Click);
    connect(cmdValidarAnexoECF, &QPushButton::clicked, this, &Dec0015::cmdValidarAnexoECF_Click);
    connect(cmdImportarAnexoSerieD, &QPushButton::clicked, this, &Dec0015::cmdImportarAnexoSerieD_Click);
    connect(cmdValidarAnexoSerieD, &QPushButton::clicked, this, &Dec0015::cmdValidarAnexoSerieD_Click);
    connect(ltvValidacaoLog, &ListView::itemClicked, this, &Dec0015::ltvValidacaoLog_ItemClick);
    connect(ltvValidacaoLogSerieD, &ListView::itemClicked, this, &Dec0015::ltvValidacaoLogSerieD_ItemClick);
    connect(cmdECFBuscar, &QPushButton::clicked, this, &Dec0015::cmdECFBuscar_Click);
    connect(ltvECFDetalhe, &ListView::itemClicked, this, &Dec0015::ltvECFDetalhe_ItemClick);
    // Moving along the documents with the keyboard chooses the row as a click does.
    connect(ltvECFDetalhe, &ListView::selectedRowChanged, this, [this](int l) {
        if (ltvECFDetalhe->hasFocus() && l >= 0)
            ltvECFDetalhe_ItemClick(l);
    });
    for (int i = 0; i < 2; ++i)
        connect(optECFExclusao[i], &QRadioButton::clicked, this, [this, i] { optECFExclusao_Click(i); });
    connect(cmdExcluirAnexoECF, &QPushButton::clicked, this, &Dec0015::cmdExcluirAnexoECF_Click);
}

// Builds one validation log page: the list (Ind., Tipo, Descrição), a three-line read-only box
// that shows the full text of the clicked row, and an error counter. The new widgets are returned
// through the reference parameters.
QWidget *Dec0015::montarPaginaLog(ListView *&lista, QPlainTextEdit *&mensagem, QLabel *&contagem,
                                  const char *nomeLista, const char *nomeMensagem, const char *nomeContagem)
{
    auto *pagina = new QWidget;
    lista = new ListView(pagina);
    lista->setObjectName(QLatin1String(nomeLista));
    mensagem = new QPlainTextEdit(pagina);
    mensagem->setObjectName(QLatin1String(nomeMensagem));
    mensagem->setReadOnly(true);
    QPalette pm = mensagem->palette();
    // The read-only message box takes the button colour, so it does not look editable.
    pm.setColor(QPalette::Base, palette().color(QPalette::Button));
    mensagem->setPalette(pm);
    // Exactly three text lines tall, plus the frame on both sides and 8 pixels of margin.
    mensagem->setFixedHeight(alturaLinhas(mensagem, 3) + 2 * mensagem->frameWidth() + 8);
    auto *rotulo = new QLabel(QStringLiteral("Erro(s) encontrado(s):"), pagina);
    contagem = new QLabel(QStringLiteral("0"), pagina);
    contagem->setObjectName(QLatin1String(nomeContagem));
    QFont fc = contagem->font();
    fc.setBold(true);
    contagem->setFont(fc);
    contagem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for a six-digit count.
    contagem->setMinimumWidth(larguraParaDigitos(contagem, 6));

    ModPelk::Monta_List_View(lista, 0, QStringLiteral("Ind.:;Tipo;Descrição;"), QString(), QString());
    for (int c = 0; c < lista->columnCount(); ++c)
        lista->setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    // Index and type columns are typed as numbers, so 10 is treated as larger than 9.
    lista->setColumnType(0, ListView::TipoValor::Numero);
    lista->setColumnType(1, ListView::TipoValor::Numero);
    larguraColuna(lista, 0, QStringLiteral("Ind.: 9999"));
    larguraColuna(lista, 1, QStringLiteral("Tipo 9"));
    lista->setColumnWidth(2, larguraCaracteres(lista, 60));
    lista->header()->setStretchLastSection(true);
    lista->setMinimumHeight(alturaLista(lista, 3));

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(rotulo);
    rodape->addWidget(contagem);
    auto *l = new QVBoxLayout(pagina);
    l->addWidget(lista, 1);
    l->addWidget(mensagem);
    l->addLayout(rodape);
    return pagina;
}

// Builds the "Dados ECF" page: the search row, the document list with its totals, the detail boxes
// of the chosen document, and that document's items with their totals.
QWidget *Dec0015::montarPaginaECF()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaDadosECF"));
    auto rotulo = [pagina](const QString &texto, QWidget *dono) {
        auto *l = new QLabel(texto, pagina);
        l->setBuddy(dono);
        return l;
    };

    // Search row.
    const struct { int indice; int limite; const char *titulo; } pesquisas[] = {
        {PesqSerie, 20, "No.Série ECF"}, {PesqCpfCnpj, 14, "CPF/CNPJ"}, {PesqCoo, 9, "No. COO"}};
    for (const auto &p : pesquisas) {
        auto *c = new QLineEdit(pagina);
        c->setObjectName(QStringLiteral("txtECFDetalhePesq(%1)").arg(p.indice));
        limitarDigitacao(c, p.limite);
        // The serial box takes the widest serial. The CPF/CNPJ and COO boxes take the width of as
        // many digits as their limits of 14 and 9.
        c->setMinimumWidth(p.indice == PesqSerie ? larguraPara(c, SerieMaisLarga) : larguraParaDigitos(c, p.limite));
        // Keystrokes in the three search boxes pass through eventFilter: capitals for the serial,
        // digits only for the other two.
        c->installEventFilter(this);
        txtECFDetalhePesq[p.indice] = c;
    }
    MskDataEmissaoPesq = new QLineEdit(pagina);
    MskDataEmissaoPesq->setObjectName(QStringLiteral("MskDataEmissaoPesq"));
    // Day/month/year, with '_' marking empty places.
    MskDataEmissaoPesq->setInputMask(QStringLiteral("99/99/9999;_"));
    digitarDoInicio(MskDataEmissaoPesq);
    larguraFixaPara(MskDataEmissaoPesq, QStringLiteral("00/00/00000"));
    cmdECFBuscar = new QPushButton(QStringLiteral("Filtrar"), pagina);
    cmdECFBuscar->setObjectName(QStringLiteral("cmdECFBuscar"));
    cmdECFBuscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto *busca = new QGridLayout;
    busca->addWidget(rotulo(QStringLiteral("No.Série ECF"), txtECFDetalhePesq[PesqSerie]), 0, 0);
    busca->addWidget(rotulo(QStringLiteral("CPF/CNPJ"), txtECFDetalhePesq[PesqCpfCnpj]), 0, 1);
    busca->addWidget(rotulo(QStringLiteral("Data Emissão"), MskDataEmissaoPesq), 0, 2);
    busca->addWidget(rotulo(QStringLiteral("No. COO"), txtECFDetalhePesq[PesqCoo]), 0, 3);
    busca->addWidget(txtECFDetalhePesq[PesqSerie], 1, 0);
    busca->addWidget(txtECFDetalhePesq[PesqCpfCnpj], 1, 1);
    busca->addWidget(MskDataEmissaoPesq, 1, 2);
    busca->addWidget(txtECFDetalhePesq[PesqCoo], 1, 3);
    busca->addWidget(cmdECFBuscar, 1, 4);
    // The empty column after the button takes any spare width, so the search fields keep their own
    // sizes on the left.
    busca->setColumnStretch(5, 1);

    // The documents.
    ltvECFDetalhe = new ListView(pagina);
    ltvECFDetalhe->setObjectName(QStringLiteral("ltvECFDetalhe"));
    ModPelk::Monta_List_View(ltvECFDetalhe, 0,
                             QStringLiteral("No. Serie;No CCF;No COO;DT Emissao;Valor Bruto;Valor Liquido;Valor ICMS;"
                                            "Valor Desconto;Valor Acrescimo;CPF/CNPJ;"),
                             QString(), QString());
    {
        using T = ListView::TipoValor;
        const T tipos[ColunasDocumento] = {T::Texto, T::Numero, T::Numero, T::Data,  T::Moeda,
                                           T::Moeda, T::Moeda,  T::Moeda,  T::Moeda, T::Texto};
        // The serial column has no template because it is sized from SerieMaisLarga in the loop
        // below.
        const char *modelos[ColunasDocumento] = {"", "No CCF 999999", "No COO 999999",
                                                 "DT Emissao 00",        "99.999.999.999,99", "99.999.999.999,99",
                                                 "99.999.999.999,99",    "99.999.999.999,99", "99.999.999.999,99",
                                                 "00000000000000"};
        for (int c = 0; c < ColunasDocumento; ++c) {
            ltvECFDetalhe->setColumnType(c, tipos[c]);
            larguraColuna(ltvECFDetalhe, c, c == ColSerie ? SerieMaisLarga : QLatin1String(modelos[c]));
            // Only money columns are right-aligned. Numbers, dates and texts stay left-aligned.
            const bool valor = tipos[c] == T::Moeda;
            ltvECFDetalhe->setColumnAlignment(c, (valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
    }
    ltvECFDetalhe->setMinimumHeight(alturaLista(ltvECFDetalhe, 4));
    lblSomaRegistros = new QLabel(QStringLiteral("0,00"), pagina);
    lblSomaRegistros->setObjectName(QStringLiteral("lblSomaRegistros"));
    lblTotalRegistros = new QLabel(QStringLiteral("0"), pagina);
    lblTotalRegistros->setObjectName(QStringLiteral("lblTotalRegistros"));
    // Builds a right-aligned row with a bold money total and a bold count. somaPrimeiro orders
    // them: the document totals put the sum first, the item totals put the count first.
    auto totais = [pagina](QLabel *soma, QLabel *quantidade, bool somaPrimeiro) {
        for (QLabel *l : {soma, quantidade}) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        soma->setMinimumWidth(larguraParaTexto(soma, QStringLiteral("999.999.999.999,99")));
        quantidade->setMinimumWidth(larguraParaDigitos(quantidade, 7));
        auto *l = new QHBoxLayout;
        l->addStretch(1);
        auto par = [&](const QString &texto, QLabel *valor) {
            l->addWidget(new QLabel(texto, pagina));
            l->addWidget(valor);
        };
        if (somaPrimeiro) {
            par(QStringLiteral("Total Valor Liquido"), soma);
            par(QStringLiteral("Quantidade"), quantidade);
        } else {
            par(QStringLiteral("Quantidade"), quantidade);
            par(QStringLiteral("Total Valor Liquido"), soma);
        }
        return l;
    };

    // The chosen document, two boxes a row.
    const char *rotulos[10] = {"No.Série ECF", "No. CCF",      "No. COO",    "Data Emissão",   "Valor Bruto",
                               "Valor Liquido", "Valor ICMS", "Valor Desconto", "Valor Acrescimo", "CPF/CNPJ"};
    auto *detalhe = new QGridLayout;
    detalhe->setVerticalSpacing(3);
    for (int i = 0; i < 10; ++i) {
        auto *c = new QLineEdit(pagina);
        c->setObjectName(QStringLiteral("txtECFDetalhe(%1)").arg(i));
        c->setReadOnly(true);
        // Read-only boxes are left out of Tab order, but a click still focuses them so their text
        // can be selected and copied.
        c->setFocusPolicy(Qt::ClickFocus);
        pintarFundo(c, CinzaBloqueado);
        // The money boxes, ColBruto to ColAcrescimo, are right-aligned like their list columns.
        const bool valor = i >= ColBruto && i <= ColAcrescimo;
        if (valor)
            c->setAlignment(Qt::AlignRight);
        c->setMinimumWidth(i == ColSerie ? larguraPara(c, SerieMaisLarga)
                                         : larguraParaTexto(c, QStringLiteral("99.999.999.999,99")));
        txtECFDetalhe[i] = c;
        // Two boxes a row, each with its label on its left. For example, i = 5 ("Valor Liquido")
        // goes to row 2, label in column 2 and box in column 3.
        const int coluna = (i % 2) * 2;
        detalhe->addWidget(rotulo(QString::fromUtf8(rotulos[i]), c), i / 2, coluna);
        detalhe->addWidget(c, i / 2, coluna + 1);
    }
    // Only the box columns grow, so the labels keep their natural width.
    detalhe->setColumnStretch(1, 1);
    detalhe->setColumnStretch(3, 1);

    // Its items.
    ltvECFTotalizador = new ListView(pagina);
    ltvECFTotalizador->setObjectName(QStringLiteral("ltvECFTotalizador"));
    ModPelk::Monta_List_View(ltvECFTotalizador, 0,
                             QStringLiteral("Item;Valor Liquido;Valor ICMS;Totalizador;Quant;"), QString(), QString());
    {
        using T = ListView::TipoValor;
        const T tipos[5] = {T::Numero, T::Moeda, T::Moeda, T::Texto, T::Texto};
        const char *modelos[5] = {"Item 999", "9.999.999.999,99", "9.999.999.999,99", "Totalizador", "Quant 9999"};
        for (int c = 0; c < 5; ++c) {
            ltvECFTotalizador->setColumnType(c, tipos[c]);
            larguraColuna(ltvECFTotalizador, c, QLatin1String(modelos[c]));
            ltvECFTotalizador->setColumnAlignment(
                c, (tipos[c] == T::Moeda ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
    }
    ltvECFTotalizador->setMinimumHeight(alturaLista(ltvECFTotalizador, 3));
    lblTotalRegistrosItens = new QLabel(QStringLiteral("0"), pagina);
    lblTotalRegistrosItens->setObjectName(QStringLiteral("lblTotalRegistrosItens"));
    lblSomaRegistrosItens = new QLabel(QStringLiteral("0,00"), pagina);
    lblSomaRegistrosItens->setObjectName(QStringLiteral("lblSomaRegistrosItens"));
    auto *itens = new QVBoxLayout;
    itens->setSpacing(3);
    itens->addWidget(new QLabel(QStringLiteral("Totalizadores"), pagina));
    itens->addWidget(ltvECFTotalizador, 1);
    itens->addLayout(totais(lblSomaRegistrosItens, lblTotalRegistrosItens, false));

    auto *baixo = new QHBoxLayout;
    auto *colunaDetalhe = new QVBoxLayout;
    colunaDetalhe->addLayout(detalhe);
    colunaDetalhe->addStretch(1);
    // The detail boxes take three parts of the width and the items take two.
    baixo->addLayout(colunaDetalhe, 3);
    baixo->addLayout(itens, 2);

    auto *l = new QVBoxLayout(pagina);
    l->setSpacing(4);
    l->addLayout(busca);
    l->addWidget(ltvECFDetalhe, 3);
    l->addLayout(totais(lblSomaRegistros, lblTotalRegistros, true));
    l->addLayout(baixo, 2);
    return pagina;
}

void Dec0015::fechar()
{
    // Inside the MDI area, the subwindow is closed and is deleted with its content because of
    // WA_DeleteOnClose. A standalone window closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void Dec0015::posicionarAlerta()
{
    // Both widgets are children of this window, so the tab widget's geometry is already in the
    // coordinates Fra_Alerta moves in.
    const QRect r = sstAnexoPELK->geometry();
    Fra_Alerta->move(r.center() - QPoint(Fra_Alerta->width() / 2, Fra_Alerta->height() / 2));
}

void Dec0015::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    // Keeps the wait frame centred while the window changes size.
    posicionarAlerta();
}

// ---- the window -----------------------------------------------------------------------------

void Dec0015::Form_Load()
{
    try {
        // The logs go after the documents. Each log load shows or hides its own log tab, and the
        // outer tab is reset to ECF at the end.
        CarregaECFDetalhe();
        CarregaZLogs();
        CarregaZLogsSerieD();
        m_serieD->Carrega_List_SerieD();
        sstAnexoPELK->setCurrentIndex(0);
    }
    PELK_TRAP("Dec0015", "Form_Load")
}

void Dec0015::CmdSair_Click()
{
    try {
        // The LigarAbrir service runs before the window closes.
        servicos::executar(servicos::nomes::LigarAbrir);
        fechar();
    }
    PELK_TRAP("Dec0015", "CmdSair_Click")
}

void Dec0015::cmdImportarAnexoECF_Click()
{
    try {
        // After the import dialog returns, the documents are reloaded with whatever filters are
        // typed. The series-D import below reloads nothing on this page.
        anexos::abrirImportacaoPafEcf(m_chave, this);
        CarregaECFDetalhe();
    }
    PELK_TRAP("Dec0015", "cmdImportarAnexoECF_Click")
}

void Dec0015::cmdImportarAnexoSerieD_Click()
{
    try {
        anexos::abrirImportacaoSerieD(m_chave, this);
    }
    PELK_TRAP("Dec0015", "cmdImportarAnexoSerieD_Click")
}

void Dec0015::cmdValidarAnexoECF_Click() { validar(true); }

void Dec0015::cmdValidarAnexoSerieD_Click() { validar(false); }

// Shows the wait frame, runs the ECF or series-D check, and reloads that annex's log. The progress
// bar moves from 20 to 80 to 100. Success is reported only when the check finished and the
// reloaded log is empty.
void Dec0015::validar(bool ecf)
{
    const QString procedimento =
        ecf ? QStringLiteral("cmdValidarAnexoECF_Click") : QStringLiteral("cmdValidarAnexoSerieD_Click");
    try {
        // Hides the wait frame on every way out, including an exception in the reload.
        auto ocultar = qScopeGuard([this] { Fra_Alerta->hide(); });
        posicionarAlerta();
        Fra_Alerta->show();
        Fra_Alerta->raise();
        PrgTermo->setValue(20);
        // Painting now and handling only non-input events lets the frame appear before the check
        // blocks, without letting clicks reach the window meanwhile.
        Fra_Alerta->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        // A check that fails leaves the log as it was: the page is reloaded all the same, but a
        // clean log then proves nothing and no success is claimed.
        bool verificado = true;
        try {
            if (ecf)
                objECFDetalhe().ValidarECFDetalhe(m_chave);
            else
                objSerieDDetalhe().ValidarSerieDDetalhe(m_chave);
        } catch (...) {
            verificado = false;
            // The error is reported here so that the log below is still reloaded.
            tratarErro(Objeto, procedimento, __LINE__);
        }

        PrgTermo->setValue(80);
        if (ecf)
            CarregaZLogs();
        else
            CarregaZLogsSerieD();
        PrgTermo->setValue(100);
        Fra_Alerta->hide();

        const ListView *log = ecf ? ltvValidacaoLog : ltvValidacaoLogSerieD;
        // Example: a check that threw leaves verificado false, so an empty log shows no success
        // message.
        if (verificado && log->rowCount() == 0)
            MsgBox(ecf ? QStringLiteral("Anexo ECF validado com Sucesso.")
                       : QStringLiteral("Anexo Serie D Detalhe validado com Sucesso."),
                   Botoes::Ok, Icone::Informacao, Titulo);
    } catch (...) {
        tratarErro(Objeto, procedimento, __LINE__);
    }
}

void Dec0015::CarregaZLogs()
{
    try {
        carregarLog(DocumentoLog::ECF, ltvValidacaoLog, txtECFMensagem, lblECFErros, sstAnexoECF);
    }
    PELK_TRAP("Dec0015", "CarregaZLogs")
}

void Dec0015::CarregaZLogsSerieD()
{
    try {
        carregarLog(DocumentoLog::SerieD, ltvValidacaoLogSerieD, txtSerieDMensagem, lblSerieDErros, sstAnexoSerieD);
    }
    PELK_TRAP("Dec0015", "CarregaZLogsSerieD")
}

// Clears the list and fills it with the declaration's log lines for one annex, then updates the
// counter and the tab. Tab 1 of abas is the log page and is enabled, shown and selected only when
// there are rows. Otherwise it is hidden and page 0 is shown.
void Dec0015::carregarLog(DocumentoLog documento, ListView *lista, QPlainTextEdit *mensagem, QLabel *contagem,
                          QTabWidget *abas)
{
    cursorEspera();
    auto padrao = qScopeGuard([] { cursorPadrao(); });
    // Whatever happens below, the page never shows rows of another load.
    lista->clear();
    // Declared before the batch below, so it runs after the batch has ended, and also on the early
    // return and on an exception. The counter always matches the rows in the list. For example, 3
    // rows set the counter to "3" and show tab 1.
    auto mostrar = qScopeGuard([&] {
        mensagem->clear();
        contagem->setText(QString::number(lista->rowCount()));
        const bool comLinhas = lista->rowCount() > 0;
        abas->setTabEnabled(1, comLinhas);
        abas->setTabVisible(1, comLinhas);
        abas->setCurrentIndex(comLinhas ? 1 : 0);
    });

    // Nothing loaded leaves the cleared list, so the guard hides the log tab.
    const auto linhas = linhasLog(m_chave, documento);
    if (!linhas)
        return;
    ListView::Lote lote(lista);
    for (const LinhaLog &l : *linhas) {
        // Sequence, message type and text fill the Ind., Tipo and Descrição columns.
        const QVariant valores[3] = {l.sequencia, l.tipoMensagem, l.mensagem};
        lista->addValues(valores, 3);
    }
}

void Dec0015::ltvValidacaoLog_ItemClick(int linha)
{
    try {
        // Column 2 holds the full message text, which may be wider than the list.
        txtECFMensagem->setPlainText(ltvValidacaoLog->text(linha, 2));
    }
    PELK_TRAP("Dec0015", "ltvValidacaoLog_ItemClick")
}

void Dec0015::ltvValidacaoLogSerieD_ItemClick(int linha)
{
    try {
        txtSerieDMensagem->setPlainText(ltvValidacaoLogSerieD->text(linha, 2));
    }
    PELK_TRAP("Dec0015", "ltvValidacaoLogSerieD_ItemClick")
}

// ---- the ECF page -----------------------------------------------------------------------------

bool Dec0015::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        // A single character that differs from its capital is a lower-case letter. It is sent
        // again as a capital, so typing "a" enters "A". Digits, capitals and control keys pass
        // unchanged.
        if (objeto == txtECFDetalhePesq[PesqSerie] && texto.size() == 1 && texto != texto.toUpper()) {
            // Serials are stored in capitals: the letter is typed as its capital.
            QKeyEvent maiuscula(QEvent::KeyPress, tecla->key(), tecla->modifiers(), texto.toUpper(),
                                tecla->isAutoRepeat(), ushort(tecla->count()));
            QCoreApplication::sendEvent(objeto, &maiuscula);
            return true;
        }
        // Printable non-digits are dropped in the CPF/CNPJ and COO boxes. Backspace, arrows and
        // other keys with empty or non-printable text still work.
        if ((objeto == txtECFDetalhePesq[PesqCpfCnpj] || objeto == txtECFDetalhePesq[PesqCoo]) && texto.size() == 1
            && texto.at(0).isPrint() && !texto.at(0).isDigit())
            return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void Dec0015::cmdECFBuscar_Click()
{
    CarregaECFDetalhe();
}

// Builds the filter only from the non-blank search boxes, loads the matching coupons with their
// count and net total, and clears the detail boxes and items, since no document is chosen after a
// reload.
void Dec0015::CarregaECFDetalhe()
{
    try {
        cursorEspera();
        auto padrao = qScopeGuard([] { cursorPadrao(); });

        FiltroCuponsEcf filtro;
        const QString serie = txtECFDetalhePesq[PesqSerie]->text();
        if (!ModPelk::Trim(serie).isEmpty())
            filtro.serie = serie;
        const QString cpfCnpj = txtECFDetalhePesq[PesqCpfCnpj]->text();
        if (!ModPelk::Trim(cpfCnpj).isEmpty())
            filtro.cpfCnpj = apenasDigitos(cpfCnpj).toDouble();
        // Typed day first; compared with the stored date as YYYYMMDD, so a date typed only in
        // part matches no day.
        const QString data = apenasDigitos(MskDataEmissaoPesq->text());
        // An untouched mask gives only slashes and no digits, so no date filter is set.
        if (!data.isEmpty())
            filtro.dataAaaammdd = data.mid(4, 4) + data.mid(2, 2) + data.mid(0, 2);
        const QString coo = txtECFDetalhePesq[PesqCoo]->text();
        if (!ModPelk::Trim(coo).isEmpty())
            filtro.coo = apenasDigitos(coo).toDouble();

        const auto cupons = cuponsEcf(m_chave, filtro);
        // The list and totals are reset before filling, so a query that returns nothing leaves an
        // empty list with 0 and 0,00.
        ltvECFDetalhe->clear();
        lblTotalRegistros->setText(QStringLiteral("0"));
        lblSomaRegistros->setText(QStringLiteral("0,00"));
        qint64 quantidade = 0;
        Moeda soma;
        if (cupons) {
            ListView::Lote lote(ltvECFDetalhe);
            for (const CupomEcf &c : *cupons) {
                ++quantidade;
                // Money is summed as Moeda, not as double, so the shown net total does not pick up
                // binary rounding.
                soma += Moeda::deVariant(c.valorLiquido);
                const QVariant valores[ColunasDocumento] = {
                    c.nFabricacao, c.ccf,           c.coo,           c.dataEmissao,    c.valorBruto,
                    c.valorLiquido, c.valorIcms, c.valorDesconto, c.valorAcrescimo, cpfCnpjExibido(c.cpfCnpj)};
                ltvECFDetalhe->addValues(valores, ColunasDocumento);
            }
        }
        lblTotalRegistros->setText(QString::number(quantidade));
        lblSomaRegistros->setText(soma.padrao());
        // The previous selection's detail boxes and items no longer match the list.
        ECFDetalheLimpar();
    }
    PELK_TRAP("Dec0015", "CarregaECFDetalhe")
}

void Dec0015::ECFDetalheLimpar()
{
    try {
        for (QLineEdit *c : txtECFDetalhe)
            c->clear();
        ltvECFTotalizador->clear();
    }
    PELK_TRAP("Dec0015", "ECFDetalheLimpar")
}

void Dec0015::ltvECFDetalhe_ItemClick(int linha)
{
    try {
        // Guards clicks outside the rows, and calls made with the -1 of an empty selection.
        if (linha < 0 || linha >= ltvECFDetalhe->rowCount())
            return;
        for (int i = 0; i < ColunasDocumento; ++i)
            txtECFDetalhe[i]->setText(ltvECFDetalhe->text(linha, i));
        // The counters as the program reads them back, not as the list shows them.
        CarregaECFTotalizador(ltvECFDetalhe->value(linha, ColSerie).toString(),
                              ltvECFDetalhe->value(linha, ColCcf).toString(),
                              ltvECFDetalhe->value(linha, ColCoo).toString());
    }
    PELK_TRAP("Dec0015", "ltvECFDetalhe_ItemClick")
}

// Loads the items of one coupon, identified by serial, CCF and COO, into the items list, with
// their count and net total. An empty result leaves the list empty with 0 and 0,00.
void Dec0015::CarregaECFTotalizador(const QString &serie, const QString &ccf, const QString &coo)
{
    try {
        cursorEspera();
        auto padrao = qScopeGuard([] { cursorPadrao(); });
        // CCF and COO arrive as text and are queried as numbers through ModPelk::Val.
        const auto itens = itensCupomEcf(m_chave, serie, ModPelk::Val(ccf), ModPelk::Val(coo));
        ltvECFTotalizador->clear();
        qint64 quantidade = 0;
        Moeda soma;
        if (itens) {
            ListView::Lote lote(ltvECFTotalizador);
            for (const ItemCupomEcf &i : *itens) {
                ++quantidade;
                soma += Moeda::deVariant(i.valorLiquido);
                const QVariant valores[5] = {i.item, i.valorLiquido, i.valorIcms, i.totalizador,
                                             numeroSimples(i.quantidade)};
                ltvECFTotalizador->addValues(valores, 5);
            }
        }
        lblTotalRegistrosItens->setText(QString::number(quantidade));
        lblSomaRegistrosItens->setText(soma.padrao());
    }
    PELK_TRAP("Dec0015", "CarregaECFTotalizador")
}

// The index is ignored: the state of "Uma Máquina" alone decides. The serial box is enabled and
// white only for that option. It is cleared on every click, so a serial typed earlier never
// carries over to another choice.
void Dec0015::optECFExclusao_Click(int /*indice*/)
{
    try {
        const bool umaMaquina = optECFExclusao[1]->isChecked();
        txtECFDetalheExclusao->setEnabled(umaMaquina);
        pintarFundo(txtECFDetalheExclusao, umaMaquina ? palette().color(QPalette::Base) : CinzaBloqueado);
        txtECFDetalheExclusao->clear();
    }
    PELK_TRAP("Dec0015", "optECFExclusao_Click")
}

qint64 Dec0015::linhasAnexoECF() const
{
    // -1 stands for a count that could not be obtained. The deletion treats it as a failure.
    return contarLinhasAnexoEcf(m_chave).value_or(-1);
}

// Asks for confirmation, deletes the coupons and then the items (all of them or one machine's)
// inside a local transaction, and confirms it only when rows really went away.
void Dec0015::cmdExcluirAnexoECF_Click()
{
    try {
        const bool todos = optECFExclusao[0]->isChecked();
        const QString serie = txtECFDetalheExclusao->text();
        if (todos) {
            if (MsgBox(QStringLiteral("Deseja Realmente Excluir todos os Anexos ECF desta PELK"), Botoes::SimNao,
                       Icone::Pergunta, Titulo)
                != Resposta::Sim)
                return;
        } else {
            // One machine needs a serial. A blank or all-space box stops before any question is
            // asked.
            if (ModPelk::Trim(serie).isEmpty()) {
                MsgBox(QStringLiteral("Obrigatório informar no Nº Fabricação da Máquina ECF"), Botoes::Ok,
                       Icone::Exclamacao, Titulo);
                txtECFDetalheExclusao->setFocus();
                return;
            }
            if (MsgBox(QStringLiteral("Deseja Realmente Excluir o Anexo ECF da PELK da Máquina Nº ") + serie,
                       Botoes::SimNao, Icone::Pergunta, Titulo)
                != Resposta::Sim)
                return;
        }

        // Coupons and items go together or not at all; the deletion counts as done only when
        // both steps succeeded and rows were really removed (a serial typed wrong removes nothing,
        // and saying it was removed would hide the mistake).
        enum class Resultado { Falha, NadaEncontrado, Excluido } resultado = Resultado::Falha;
        try {
            TransacaoLocal transacao;
            // Without a valid transaction nothing is counted or deleted, and the result stays
            // Falha.
            const qint64 antes = transacao.valida() ? linhasAnexoECF() : -1;
            if (antes >= 0) {
                const bool cupons = todos ? objECFDetalhe().Excluir_Dados_Anexos(m_chave)
                                          : objECFDetalhe().Excluir_Dados_Anexo_Maquina(m_chave, serie);
                // The items are deleted only when the coupons were, because && stops at the first
                // failure.
                const bool itens = cupons
                                   && (todos ? objECFDetalheR05().Excluir_Dados_Anexos(m_chave)
                                             : objECFDetalheR05().Excluir_Dados_Anexo_Maquina(m_chave, serie));
                const qint64 depois = itens ? linhasAnexoECF() : -1;
                // Example: 120 rows before and 120 after gives NadaEncontrado, and the transaction
                // is not confirmed. 120 before and 80 after gives Excluido only if confirmar
                // succeeds. Otherwise, or with more rows after than before, the result stays
                // Falha.
                if (depois >= 0 && depois == antes)
                    resultado = Resultado::NadaEncontrado;
                else if (depois >= 0 && depois < antes && transacao.confirmar())
                    resultado = Resultado::Excluido;
            }
        } catch (...) {
            resultado = Resultado::Falha;
            tratarErro(Objeto, QStringLiteral("cmdExcluirAnexoECF_Click"), __LINE__);
        }

        switch (resultado) {
        case Resultado::Excluido:
            MsgBox(todos ? QStringLiteral("Anexos ECF excluídos com Sucesso")
                         : QStringLiteral("Anexo ECF excluído com Sucesso"),
                   Botoes::Ok, Icone::Exclamacao, Titulo);
            // Only a confirmed deletion reloads the documents. The other outcomes leave the page
            // as it was.
            CarregaECFDetalhe();
            break;
        case Resultado::NadaEncontrado:
            MsgBox(QStringLiteral("Nenhum registro encontrado para exclusão."), Botoes::Ok, Icone::Exclamacao,
                   Titulo);
            break;
        case Resultado::Falha:
            MsgBox(todos ? QStringLiteral("Não foi possível excluir os Anexos")
                         : QStringLiteral("Não foi possível excluir o Anexo"),
                   Botoes::Ok, Icone::Critico, Titulo);
            break;
        }
    }
    PELK_TRAP("Dec0015", "cmdExcluirAnexoECF_Click")
}

// ---- registration -------------------------------------------------------------------------------

namespace pelk::anexos {

// Registers the "Anexos" service. Each call either brings the open workspace forward or builds a
// new one in the main MDI area, or as a standalone form when no area is found.
void registrarEspacoAnexos()
{
    servicos::registrar(servicos::nomes::Anexos, [](QWidget *pai) {
        // One workspace at a time: the open one comes forward as it is, with its own declaration.
        if (Dec0015 *aberta = Dec0015::instancia()) {
            // A workspace inside the MDI area is restored from minimised or maximised, raised and
            // made active. A standalone one is shown and activated.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(aberta->parentWidget())) {
                sub->showNormal();
                sub->raise();
                if (QMdiArea *area = sub->mdiArea())
                    area->setActiveSubWindow(sub);
            } else {
                aberta->show();
                aberta->raise();
                aberta->activateWindow();
            }
            return;
        }
        // Built without a parent. addSubWindow or abrirFormulario gives it its place.
        auto *espaco = new Dec0015;
        if (QMdiArea *area = areaPrincipal(pai)) {
            // No control box: "Fechar" is the only way out, and it gives the toolbar back.
            QMdiSubWindow *sub = area->addSubWindow(espaco, Qt::SubWindow | Qt::CustomizeWindowHint
                                                                | Qt::WindowTitleHint);
            // Closing the subwindow deletes it together with the workspace, which lets g_instancia
            // go null and the next call build a fresh window.
            sub->setAttribute(Qt::WA_DeleteOnClose);
            // The coupons' columns are many: the window takes the whole area it is given.
            sub->resize(area->viewport()->size().expandedTo(sub->minimumSizeHint()));
            sub->move(0, 0);
            sub->show();
            area->setActiveSubWindow(sub);
            return;
        }
        abrirFormulario(espaco);
    });
}

}  // namespace pelk::anexos
