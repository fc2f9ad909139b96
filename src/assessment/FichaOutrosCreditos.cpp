/*
 * Builds and drives the other-credit popup on the declaration form. painel makes a PainelCreditos
 * frame once, as a child of the form. It moves the form's credit grid into that frame and connects
 * grid edits to recalcularOutrosCreditos and the close button to fecharOutrosCreditos.
 * carregarOcorrencias fills the grid model with the period's lines. abrirOutrosCreditos disables
 * the tabs, recomputes and shows the frame; fecharOutrosCreditos commits the open cell, copies the
 * total into item 23 and re-enables the tabs. The frame, found by type among the form's children,
 * is the state they share.
 */
#include "FichaOutrosCreditos.h"
#include "OutrosCreditos.h"
#include "Contexto.h"
#include "Dec0003.h"
#include "Erro.h"
#include "LinhasRecolhimento.h"
#include "MedidasFormulario.h"
#include "ModPelk.h"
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

namespace pelk::apuracao {

using formulario::Dec0003;

namespace {

// The popup, made once per form on first use, with its total box.
class PainelCreditos : public QFrame {
public:
    using QFrame::QFrame;
    QLineEdit *total = nullptr;
};

// Looks only at the form's direct children, where painel puts the frame; returns nullptr until
// painel has run.
PainelCreditos *painelFeito(Dec0003 &f)
{
    for (QObject *o : f.children())
        if (auto *p = dynamic_cast<PainelCreditos *>(o))
            return p;
    return nullptr;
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

// Idempotent: a second call returns the frame already made, so the grid is not moved again and no
// signal is connected twice.
QWidget *painel(Dec0003 &f)
{
    if (auto *existente = painelFeito(f))
        return existente;

    // Parented to the form, so painelFeito finds it and the form's lifetime bounds it.
    auto *frame = new PainelCreditos(&f);
    frame->setObjectName(QStringLiteral("Fra_Creditos"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    frame->setAutoFillBackground(true);
    // Stays hidden until abrirOutrosCreditos shows it.
    frame->hide();

    auto *corpo = new QVBoxLayout(frame);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->setSpacing(6);

    auto *titulo = new QLabel(QStringLiteral("DETALHAMENTO DE OUTROS CRÉDITOS"), frame);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("QLabel { background: palette(dark); color: palette(bright-text);"
                                         " font-weight: bold; padding: 3px; }"));
    corpo->addWidget(titulo);

    GradeDados *grade = f.GrdCredito();
    // Reparenting hides a widget in Qt, hence the show() below.
    grade->setParent(frame);
    grade->verticalHeader()->hide();
    grade->setWordWrap(true);
    // Each row as tall as its legal text wrapped in the room column 0 has, two lines at least.
    grade->verticalHeader()->setMinimumSectionSize(2 * grade->fontMetrics().height() + 6);
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 0 takes whatever width is left; column 1 keeps its own width.
    grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    grade->show();
    // Stretch factor 1 gives the grid all the height the title and footer leave.
    corpo->addWidget(grade, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    auto *rotulo = new QLabel(QStringLiteral("T O T A L "), frame);
    rotulo->setObjectName(QStringLiteral("lblTotSoma"));
    rodape->addWidget(rotulo);
    auto *total = new QLineEdit(frame);
    total->setObjectName(QStringLiteral("txtValTotSoma"));
    // Kept on the frame so caixaTotalOutrosCreditos can return it without a search by name.
    frame->total = total;
    total->setReadOnly(true);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    formulario::larguraDeValor(total);
    // Shows a zero amount until the first recalculation writes the real total.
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

    // The key arrives by reference, so the value Dec0003::CampoValor returns for it replaces the
    // key the grid goes on to handle.
    QObject::connect(grade, &GradeDados::KeyPress, frame, [](int &k) { k = Dec0003::CampoValor(qint16(k)); });
    QObject::connect(grade, &GradeDados::AfterUpdate, frame, [&f] { recalcularOutrosCreditos(f); });
    QObject::connect(fechar, &QToolButton::clicked, frame, [&f] { fecharOutrosCreditos(f); });
    return frame;
}

}  // namespace

QLineEdit *caixaTotalOutrosCreditos(Dec0003 &f)
{
    PainelCreditos *p = painelFeito(f);
    return p ? p->total : nullptr;
}

// ---- the popup on the declaration form ----------------------------------------------------------

void carregarOcorrencias(Dec0003 &f)
{
    try {
        // Makes the frame first, so the total box exists for later recalculations.
        painel(f);
        ABGrid &modelo = f.abgCredito();
        // Cleared first, so loading again replaces the rows instead of appending duplicates.
        modelo.LimparDados();
        const QList<LinhaCredito> linhas =
            linhasOutrosCreditos(f.chave().periodo.numero(), lerOcorrenciasCredito());
        for (const LinhaCredito &l : linhas)
            modelo.AddRow({l.texto, QString()});
        modelo.setRowCount(qint32(linhas.size()));
        f.GrdCredito()->Refresh();
    }
    PELK_TRAP("Dec0003", "Carrega_Grade_Ocorrencias")
}

void recalcularOutrosCreditos(Dec0003 &f)
{
    try {
        ABGrid &modelo = f.abgCredito();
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
        if (QLineEdit *total = caixaTotalOutrosCreditos(f))
            total->setText(r.total.padrao());
        f.itens().definir(23, r.total);
    }
    PELK_TRAP("Dec0003", "GrdCredito_AfterUpdate")
}

void abrirOutrosCreditos(Dec0003 &f)
{
    try {
        QWidget *frame = painel(f);
        // The sheet tabs stay disabled while the popup covers the sheet.
        f.TabDec()->setEnabled(false);
        // A read-only declaration shows its detail but takes no amounts.
        f.GrdCredito()->setColunaTravada(1, f.somenteLeitura());
        // Recomputed before showing, so the total matches the grid and the current payments.
        recalcularOutrosCreditos(f);
        f.cobrirFicha(frame);
        frame->raise();
        frame->show();
        f.GrdCredito()->setFocus();
    }
    PELK_TRAP_SUPORTE("Dec0003", "CmdCreditos_Click")
}

void fecharOutrosCreditos(Dec0003 &f)
{
    try {
        // The open cell is committed first, so its AfterUpdate recalculation reaches the total box
        // before the box's text is copied.
        confirmarEdicao(f.GrdCredito());
        if (QLineEdit *total = caixaTotalOutrosCreditos(f))
            f.itens().definirTexto(23, total->text());
        f.TabDec()->setEnabled(true);
        if (QWidget *frame = painelFeito(f))
            frame->hide();
    }
    PELK_TRAP_SUPORTE("Dec0003", "CmdClose_Click")
}

}  // namespace pelk::apuracao
