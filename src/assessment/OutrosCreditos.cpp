#include "OutrosCreditos.h"
#include "Contexto.h"
#include "Dec0003.h"
#include "Erro.h"
#include "LinhasRecolhimento.h"
#include "MedidasFormulario.h"
#include "ModPelk.h"
#include "Recordset.h"
#include "ValoresFormulario.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

namespace pelk::apuracao {

using formulario::Dec0003;

namespace {

// Which occurrences each period lists: those whose item code is left out are skipped, the
// others are numbered from the first item up to the last one the period stores.
struct FaixaCreditos {
    int ate;                       // last period of the row (YYYYMM)
    int primeiro;                  // item of the first line
    int ultimo;                    // item of the last line the assessment items store
    const char *const *excluidos;  // TOD_ITEM_TAX left out
    int quantidadeExcluidos;
};

// Item-tax codes, compared with the occurrence's code after trimming.
const char *const ExcluidosAte200808[] = {"036", "037"};
const char *const ExcluidosAte201002[] = {"030", "036", "037"};
const char *const ExcluidosAte201202[] = {"030", "037"};
const char *const ExcluidosDepois[] = {"030"};

// Before 200809 the save stores items 030 to 035 only: lines 036 and 037 would take amounts
// that no save keeps, so they are not offered.
const FaixaCreditos Faixas[] = {
    {200808, 30, 35, ExcluidosAte200808, int(std::size(ExcluidosAte200808))},
    {201002, 31, 35, ExcluidosAte201002, int(std::size(ExcluidosAte201002))},
    {201202, 31, 36, ExcluidosAte201202, int(std::size(ExcluidosAte201202))},
    {999999, 31, 37, ExcluidosDepois, int(std::size(ExcluidosDepois))},
};

// Rows are in ascending order, so the first whose ate is not below the period applies: 201001
// takes the 201002 row (items 031 to 035, skipping 030, 036 and 037). A period past 999999 falls
// back to the last row.
const FaixaCreditos &faixa(int periodo)
{
    for (const FaixaCreditos &f : Faixas)
        if (periodo <= f.ate)
            return f;
    return Faixas[std::size(Faixas) - 1];
}

// Leading or trailing spaces in TOD_ITEM_TAX do not stop a match.
bool excluido(const FaixaCreditos &f, const QString &itemTax)
{
    const QString codigo = itemTax.trimmed();
    for (int i = 0; i < f.quantidadeExcluidos; ++i)
        if (codigo == QLatin1String(f.excluidos[i]))
            return true;
    return false;
}

// Occurrence N00004 showed another legal basis before 201203.
const char *const BaseLegalN00004Antiga =
    "Imposto recolhido correspondente ao estoque apurado por desenquadramento do regime de MEE ou Simples "
    "Nacional e do Imposto pago por situação Irregular conforme Artigo 247 do Decreto 13.500/2008.";
// Periods before this one take BaseLegalN00004Antiga in place of the stored basis.
constexpr int PeriodoNovaBaseN00004 = 201203;

// Zero-padded to three digits (31 gives "031"), the three characters calcularOutrosCreditos reads
// back from each row's text.
QString numeroItem(int item)
{
    return QStringLiteral("%1").arg(item, 3, 10, QLatin1Char('0'));
}

// ---- the popup ----

QLineEdit *caixaTotal(Dec0003 &f)
{
    // Found by the object name painel gives the total box.
    return f.controle<QLineEdit>(QStringLiteral("txtValTotSoma"));
}

// Only ProgramaEncerrado escapes; any other exception from the commit is swallowed, so closing
// carries on.
void confirmarEdicao(GradeDados *grade)
{
    try {
        grade->setBookmark(grade->Bookmark());
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        // A refused commit leaves the cell as the model holds it.
    }
}

// The lookup by object name means each form gets at most one frame; later calls return it
// unchanged.
QWidget *painel(Dec0003 &f)
{
    if (auto *existente = f.controle(QStringLiteral("Fra_Creditos")))
        return existente;

    auto *frame = new QFrame(&f);
    frame->setObjectName(QStringLiteral("Fra_Creditos"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    frame->setAutoFillBackground(true);
    frame->hide();

    auto *corpo = new QVBoxLayout(frame);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->setSpacing(6);

    auto *titulo = new QLabel(QStringLiteral("DETALHAMENTO DE OUTROS CRÉDITOS"), frame);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("QLabel { background: palette(dark); color: palette(bright-text);"
                                         " font-weight: bold; padding: 3px; }"));
    corpo->addWidget(titulo);

    // Moving the grid hides it in Qt, hence show() below.
    GradeDados *grade = f.GrdCredito;
    grade->setParent(frame);
    grade->verticalHeader()->hide();
    grade->setWordWrap(true);
    // Each row as tall as its legal text wrapped in the room column 0 has, two lines at least.
    grade->verticalHeader()->setMinimumSectionSize(2 * grade->fontMetrics().height() + 6);
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    grade->show();
    corpo->addWidget(grade, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    auto *rotulo = new QLabel(QStringLiteral("T O T A L "), frame);
    rotulo->setObjectName(QStringLiteral("lblTotSoma"));
    rodape->addWidget(rotulo);
    auto *total = new QLineEdit(frame);
    total->setObjectName(QStringLiteral("txtValTotSoma"));
    total->setReadOnly(true);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    formulario::larguraDeValor(total);
    total->setText(Moeda().padrao());
    rodape->addWidget(total);
    rodape->addSpacing(12);
    auto *fechar = new QToolButton(frame);
    fechar->setObjectName(QStringLiteral("CmdClose"));
    fechar->setIcon(frame->style()->standardIcon(QStyle::SP_DialogCloseButton));
    fechar->setIconSize(QSize(20, 20));
    fechar->setToolTip(QStringLiteral("Fechar"));
    fechar->setAutoRaise(false);
    rodape->addWidget(fechar);
    corpo->addLayout(rodape);

    // The key arrives by reference, so the value Dec0003::CampoValor returns for it replaces it.
    QObject::connect(grade, &GradeDados::KeyPress, frame, [](int &k) { k = Dec0003::CampoValor(qint16(k)); });
    QObject::connect(grade, &GradeDados::AfterUpdate, frame, [&f] { recalcularOutrosCreditos(f); });
    QObject::connect(fechar, &QToolButton::clicked, frame, [&f] { fecharOutrosCreditos(f); });
    return frame;
}

}  // namespace

// ---- the lines ----------------------------------------------------------------------------------

QList<int> itensOutrosCreditos(int periodo)
{
    const FaixaCreditos &f = faixa(periodo);
    QList<int> itens;
    for (int item = f.primeiro; item <= f.ultimo; ++item)
        itens << item;
    return itens;
}

QList<LinhaCredito> linhasOutrosCreditos(int periodo, const QList<OcorrenciaCredito> &ocorrencias)
{
    const FaixaCreditos &f = faixa(periodo);
    QList<LinhaCredito> linhas;
    int item = f.primeiro;
    for (const OcorrenciaCredito &o : ocorrencias) {
        if (excluido(f, o.itemTax))
            continue;
        // Occurrences beyond the last stored item are dropped, since no save would keep their
        // amounts.
        if (item > f.ultimo)
            break;
        // Only before 201203 and only for the trimmed code N00004 is the legal basis replaced.
        const QString base = periodo < PeriodoNovaBaseN00004 && o.codigo.trimmed() == QLatin1String("N00004")
                                 ? QString::fromUtf8(BaseLegalN00004Antiga)
                                 : o.baseLegal;
        // Text like "031 - description --> basis": its first three characters are the item number.
        linhas.append({item, numeroItem(item) + QStringLiteral(" - ") + o.descricao + QStringLiteral(" --> ") + base});
        ++item;
    }
    return linhas;
}

QList<OcorrenciaCredito> lerOcorrenciasCredito()
{
    Recordset rs;
    QList<OcorrenciaCredito> lidas;
    // Only event type '1', ordered by code; this order decides which item number each occurrence
    // gets.
    ModPelk::AbreTabela(QStringLiteral("SELECT TOD_CODIGO, TOD_DESCRICAO, TOD_BASE_LEGAL, TOD_ITEM_TAX"
                                       " FROM PELK_OCORRENCIAS WHERE TOD_TIPO_EVENTO = '1' ORDER BY TOD_CODIGO"),
                        rs);
    // A recordset that failed to open raises an error instead of returning an empty list.
    if (!rs.aberto())
        PELK_RAISE(3704u, QStringLiteral("Recordset"),
                   QStringLiteral("Operação não permitida quando o objeto está fechado."));
    for (; !rs.eof(); rs.moveNext())
        lidas.append({rs.texto(QStringLiteral("TOD_CODIGO")), rs.texto(QStringLiteral("TOD_DESCRICAO")),
                      rs.texto(QStringLiteral("TOD_BASE_LEGAL")), rs.texto(QStringLiteral("TOD_ITEM_TAX"))});
    ModPelk::FechaRS(rs);
    return lidas;
}

// ---- the total and the payment lines ------------------------------------------------------------

LinhaAntecipacao linhaAntecipacao(Moeda valor, Moeda pago)
{
    // With nothing paid, the amount to pay equals the line's amount.
    if (pago.zero())
        return {valor, valor};
    // Paid 30 on 100 leaves 70 to pay; paid 100 or more leaves no amount to pay, nullopt.
    const Moeda resto = valor - pago;
    return {valor, resto > Moeda() ? std::optional<Moeda>(resto) : std::nullopt};
}

ResultadoOutrosCreditos calcularOutrosCreditos(int periodo, const QList<ValorCredito> &linhas, Moeda recolhido07,
                                               Moeda recolhido10)
{
    ResultadoOutrosCreditos r;
    for (const ValorCredito &l : linhas) {
        r.total += l.valor;
        const QString item = l.texto.left(3);
        if (item == QLatin1String("032"))
            r.linha07 = linhaAntecipacao(l.valor, recolhido07);
        else if (item == QLatin1String("033") && periodo >= PeriodoAntecipacaoTotal)
            r.linha10 = linhaAntecipacao(l.valor, recolhido10);
    }
    return r;
}

// ---- the popup on the declaration form ----------------------------------------------------------

void carregarOcorrencias(Dec0003 &f)
{
    try {
        // Makes the frame first, so the total box exists for later recalculations.
        painel(f);
        ABGrid &modelo = *f.abgCredito;
        // Cleared first, so loading again replaces the rows instead of appending duplicates.
        modelo.LimparDados();
        const QList<LinhaCredito> linhas =
            linhasOutrosCreditos(f.chave().periodo.numero(), lerOcorrenciasCredito());
        for (const LinhaCredito &l : linhas)
            modelo.AddRow({l.texto, QString()});
        modelo.setRowCount(qint32(linhas.size()));
        f.GrdCredito->Refresh();
    }
    PELK_TRAP("Dec0003", "Carrega_Grade_Ocorrencias")
}

void recalcularOutrosCreditos(Dec0003 &f)
{
    try {
        ABGrid &modelo = *f.abgCredito;
        QList<ValorCredito> linhas;
        for (qint32 r = 0; r < modelo.RowCount(); ++r)
            linhas.append({modelo.ArrayGrid(0, r).toString(), formulario::RetValor(modelo.ArrayGrid(1, r))});
        // A line with nothing recorded counts as zero paid.
        const Moeda pago07 = f.recolhidoNaLinha(LinhaAntecipacaoParcial).value_or(Moeda());
        const Moeda pago10 = f.recolhidoNaLinha(LinhaAntecipacaoTotal).value_or(Moeda());
        const int periodo = f.chave().periodo.numero();
        const ResultadoOutrosCreditos r = calcularOutrosCreditos(periodo, linhas, pago07, pago10);
        // With no regime, neither payment line is written, but the total still is.
        const auto regime = Contexto::atual().regime();
        // Each line goes on its own: one beyond the largest amount is refused, the other shown.
        // Only where the detail gives the line: elsewhere it keeps what was stored or typed.
        for (const auto &[linha, valor] : {std::pair{LinhaAntecipacaoParcial, r.linha07},
                                           std::pair{LinhaAntecipacaoTotal, r.linha10}})
            if (valor && regime && apuradoDoDetalhe(linha, *regime, periodo))
                f.mostrarNasLinhas({{linha, {{1, valor->apurado}, {3, valor->aRecolher}}}});
        // Before painel has run there is no box, yet item 23 below still takes the total.
        if (QLineEdit *total = caixaTotal(f))
            total->setText(r.total.padrao());
        f.itens().definir(23, r.total);
    }
    PELK_TRAP("Dec0003", "GrdCredito_AfterUpdate")
}

void abrirOutrosCreditos(Dec0003 &f)
{
    try {
        QWidget *frame = painel(f);
        // The sheet tabs stay disabled until fecharOutrosCreditos enables them again.
        f.TabDec->setEnabled(false);
        // A read-only declaration shows its detail but takes no amounts.
        f.GrdCredito->setColunaTravada(1, f.somenteLeitura());
        // Recomputed before showing, so the total matches the grid and current payments.
        recalcularOutrosCreditos(f);
        f.cobrirFicha(frame);
        frame->raise();
        frame->show();
        f.GrdCredito->setFocus();
    }
    PELK_TRAP_SUPORTE("Dec0003", "CmdCreditos_Click")
}

void fecharOutrosCreditos(Dec0003 &f)
{
    try {
        // The open cell is committed first, so its AfterUpdate recalculation reaches the total box
        // before the box's text is copied into item 23.
        confirmarEdicao(f.GrdCredito);
        if (QLineEdit *total = caixaTotal(f))
            f.itens().definirTexto(23, total->text());
        f.TabDec->setEnabled(true);
        // Found by name again; with no frame made yet, only item 23 and the tabs change.
        if (QWidget *frame = f.controle(QStringLiteral("Fra_Creditos")))
            frame->hide();
    }
    PELK_TRAP_SUPORTE("Dec0003", "CmdClose_Click")
}

}  // namespace pelk::apuracao
