// Sheet 9, annual information: employees, operating expenses, financial availability, stock of
// goods and revenue not subject to ICMS, kept as the declaration items 100 to 132.
#include "CaixaValor.h"
#include "Dec0003.h"
#include "Erro.h"
#include "LimiteValor.h"
#include "MedidasFormulario.h"
#include "PassosDec0003.h"
#include "ValoresFormulario.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace pelk::formulario {

namespace {

// Captions of the 14 expense rows, loaded as shown into column 0 of GrdAnual and trimmed wherever
// they are measured or quoted in a refusal message. Row r stands for item PrimeiraDespesa + r, so
// entry "14 - Outras Despesas" is item 114.
const char *const Despesas[14] = {
    "01 - Pró-Labore                    ",
    "02 - Comissões, Salários, Ordenados",
    "03 - Combustíveis e Lubrificantes",
    "04 - Encargos Sociais",
    "05 - Tributos Federais",
    "06 - Tributos Estaduais",
    "07 - Tributos Municipais",
    "08 - Água, Luz, Telefone",
    "09 - Alugueis",
    "10 - Serviços Profissionais",
    "11 - Seguros",
    "12 - Fretes e Carretos",
    "13 - Despesas Financeiras",
    "14 - Outras Despesas",
};
// Row captions of GrdAnual2. Rows 0 to 2 are typed and row 3 (LinhaTotal) holds their sum.
const char *const Disponibilidades[4] = {"Caixa", "Banco", "Outras", "T O T A L"};
// Row captions of GrdAnual3, laid out like Disponibilidades with the sum in row 3.
const char *const Estoques[4] = {"Tributadas", "Não Tributadas", "Outras", "T O T A L"};

constexpr int ItemEmpregados = 100;
constexpr int PrimeiraDespesa = 101;    // rows 0-13 of GrdAnual: items 101-114
constexpr int ItemTotalDespesas = 115;
// Column 1 takes items from the base item and column 2 from the base item plus 4, and row 3 of
// each column is a stored total. For example, Banco at 31/12 is 116 + 4 + 1 = 121, and its
// column's total is 123.
constexpr int PrimeiraDisponibilidade = 116;   // GrdAnual2: 116-119 on 01/01, 120-123 on 31/12
constexpr int PrimeiroEstoque = 124;           // GrdAnual3: 124-127 on 01/01, 128-131 on 31/12
constexpr int ItemReceitas = 132;
constexpr int LinhaTotal = 3;   // the "T O T A L" row of GrdAnual2 and GrdAnual3

// The sheet's boxes the save sends the focus back to, as the builder makes them.
class CaixasAnuais : public QObject {
public:
    // Parented to the page, so it is destroyed with it. The three pointers stay null until
    // construirFichaAnual fills them.
    explicit CaixasAnuais(QWidget *pagina) : QObject(pagina) {}
    // lerCelulasAnuais reaches one of these through a pointer-to-member to put the focus back on
    // the box whose value it refused.
    QWidget *empregados = nullptr, *despesas = nullptr, *receitas = nullptr;
};

// Makes a centred, bold section caption coloured from the palette's dark and bright-text roles, so
// it follows the current palette.
QLabel *legenda(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { background: palette(dark); color: palette(bright-text);"
                                    " font-weight: bold; padding: 3px; }"));
    return l;
}

// The first column as wide as its longest row caption.
void primeiraColuna(GradeDados *g, const char *const *legendas, int quantas)
{
    // The column's own header text is measured together with the row captions, so neither the
    // heading nor any caption is clipped.
    QStringList textos{g->horizontalHeader()->model()->headerData(0, Qt::Horizontal).toString()};
    for (int i = 0; i < quantas; ++i)
        textos << QString::fromUtf8(legendas[i]).trimmed();
    g->setColumnWidth(0, larguraColuna(g, textos));
}

}  // namespace

// Builds the annual sheet in two columns. The left column holds the employee box, the expense grid
// and its read-only total. The right column holds the availability and stock grids and the revenue
// box. The grids are member widgets created elsewhere. The boxes are CaixaValor objects bound to
// item numbers in m_itens, so writing an item through the map is what fills its box.
void Dec0003::construirFichaAnual(QWidget *pagina)
{
    MapaItens *mapa = m_itens;
    auto *colunas = new QHBoxLayout(pagina);
    colunas->setContentsMargins(10, 10, 10, 10);
    colunas->setSpacing(16);
    auto *esquerda = new QVBoxLayout;
    auto *direita = new QVBoxLayout;
    // Stretch factors 3 and 2 give the left column three fifths of the spare width.
    colunas->addLayout(esquerda, 3);
    colunas->addLayout(direita, 2);

    // Keeps the employee, expense-total and revenue boxes so a refused save can return the focus
    // to them later.
    auto *caixas = new CaixasAnuais(pagina);
    auto *frame26 = new QGroupBox(pagina);
    frame26->setObjectName(QStringLiteral("Frame26"));
    auto *linhaFunc = new QHBoxLayout(frame26);
    auto *rotuloFunc = new QLabel(QStringLiteral("Num. Empregados (média anual)"), frame26);
    // The employee count uses the Simples format, while the amount boxes below use CaixaValor's
    // default format.
    auto *txtFunc = new CaixaValor(mapa, ItemEmpregados, QStringLiteral("TxtFunc"), frame26, MapaItens::Formato::Simples);
    caixas->empregados = txtFunc;
    txtFunc->setAlignment(Qt::AlignCenter);
    txtFunc->setFixedWidth(larguraParaDigitos(txtFunc, 8));
    linhaFunc->addWidget(rotuloFunc);
    linhaFunc->addWidget(txtFunc);
    linhaFunc->addStretch(1);
    esquerda->addWidget(frame26);

    esquerda->addWidget(legenda(QStringLiteral("DESPESAS OPERACIONAIS - apurado em 31/12"), pagina));
    esquerda->addWidget(m_GrdAnual);
    // Fifteen rows: the 14 expenses plus the blank row that Carrega_Grade_Anual appends.
    alturaParaLinhas(m_GrdAnual, 15);
    primeiraColuna(m_GrdAnual, Despesas, 14);
    colunasInteiras(m_GrdAnual);
    auto *linhaTotal = new QHBoxLayout;
    auto *rotuloTotal = new QLabel(QStringLiteral("                     T O T A L "), pagina);
    rotuloTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *txtTotal = new CaixaValor(mapa, ItemTotalDespesas, QStringLiteral("TxtTotDespesas"), pagina);
    caixas->despesas = txtTotal;
    // Read-only because item 115 is written only by Calcula_Despesas and by lerCelulasAnuais as
    // the sum of the 14 lines.
    txtTotal->setReadOnly(true);
    larguraDeValor(txtTotal);
    linhaTotal->addWidget(rotuloTotal, 1);
    linhaTotal->addWidget(txtTotal);
    esquerda->addLayout(linhaTotal);
    esquerda->addStretch(1);

    direita->addWidget(legenda(QStringLiteral("DISPONIBILIDADE FINANCEIRA"), pagina));
    direita->addWidget(m_GrdAnual2);
    // Five rows: three entries, the total row and a trailing blank row.
    alturaParaLinhas(m_GrdAnual2, 5);
    primeiraColuna(m_GrdAnual2, Disponibilidades, 4);
    colunasInteiras(m_GrdAnual2);
    direita->addSpacing(8);
    direita->addWidget(legenda(QStringLiteral("ESTOQUE DE MERCADORIAS"), pagina));
    direita->addWidget(m_GrdAnual3);
    alturaParaLinhas(m_GrdAnual3, 5);
    primeiraColuna(m_GrdAnual3, Estoques, 4);
    colunasInteiras(m_GrdAnual3);
    direita->addSpacing(8);
    auto *frame3 = new QGroupBox(pagina);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto *linhaReceitas = new QVBoxLayout(frame3);
    linhaReceitas->addWidget(new QLabel(QStringLiteral("Total de Receita não Sujeita ao ICMS"), frame3));
    auto *txtReceitas = new CaixaValor(mapa, ItemReceitas, QStringLiteral("TxtToReceitasAnual"), frame3);
    caixas->receitas = txtReceitas;
    larguraDeValor(txtReceitas);
    linhaReceitas->addWidget(txtReceitas, 0, Qt::AlignRight);
    direita->addWidget(frame3);
    direita->addStretch(1);

    // Handed to entregarFicha under FichaAnuais with the sheet's containers and txtFunc as the
    // first field. It is moved because it is not used afterwards.
    InterfaceFicha interface;
    interface.bloqueados = {frame26, m_GrdAnual, m_GrdAnual2, m_GrdAnual3, frame3};
    interface.primeiroCampo = txtFunc;
    entregarFicha(FichaAnuais, std::move(interface));

    // The tab order follows the sheet from top-left to bottom-right: employees, expenses, total,
    // availability, stock, revenue.
    QWidget::setTabOrder(txtFunc, m_GrdAnual);
    QWidget::setTabOrder(m_GrdAnual, txtTotal);
    QWidget::setTabOrder(txtTotal, m_GrdAnual2);
    QWidget::setTabOrder(m_GrdAnual2, m_GrdAnual3);
    QWidget::setTabOrder(m_GrdAnual3, txtReceitas);

    // The key code is passed by reference, so each handler can replace it, and setting it to 0
    // swallows the key.
    connect(m_GrdAnual, &GradeDados::KeyPress, this, [this](int &k) { GrdAnual_KeyPress(k); });
    connect(m_GrdAnual2, &GradeDados::KeyPress, this, [this](int &k) { GrdAnual2_KeyPress(k); });
    connect(m_GrdAnual3, &GradeDados::KeyPress, this, [this](int &k) { GrdAnual3_KeyPress(k); });
    // Any change of current cell in the expense grid recomputes item 115, so the total follows
    // each edit once the user moves on.
    connect(m_GrdAnual, &GradeDados::RowColChange, this, [this](int, int) { Calcula_Despesas(); });
    // Totals are recomputed both after a cell is committed and when the grid loses focus.
    connect(m_GrdAnual2, &GradeDados::AfterUpdate, this, [this] { GrdAnual2_AfterUpdate(); });
    connect(m_GrdAnual3, &GradeDados::AfterUpdate, this, [this] { GrdAnual3_AfterUpdate(); });
    connect(m_GrdAnual2, &GradeDados::LostFocus, this, [this] { GrdAnual2_AfterUpdate(); });
    connect(m_GrdAnual3, &GradeDados::LostFocus, this, [this] { GrdAnual3_AfterUpdate(); });
}

void Dec0003::Carrega_Grade_Anual()
{
    passo("Carrega_Grade_Anual", __LINE__, [&] {
        // The model is cleared before the rows are added, so repeated loads do not stack rows. The
        // 15th row is blank, and GrdAnual_KeyPress refuses typing there.
        m_abgAnual->LimparDados();
        for (const char *d : Despesas)
            m_abgAnual->AddRow({QString::fromUtf8(d), QString()});
        m_abgAnual->AddRow({QString(), QString()});
        m_abgAnual->setRowCount(15);
        m_GrdAnual->Refresh();
    });
    // Shared by the two three-column grids: a caption, the 01/01 value and the 31/12 value per
    // row, four caption rows plus one blank row.
    auto montar = [](ABGrid &modelo, GradeDados *grade, const char *const (&linhas)[4]) {
        modelo.LimparDados();
        for (const char *l : linhas)
            modelo.AddRow({QString::fromUtf8(l), QString(), QString()});
        modelo.AddRow({QString(), QString(), QString()});
        modelo.setRowCount(5);
        grade->Refresh();
    };
    passo("Carrega_Grade_Anual", __LINE__, [&] { montar(*m_abgAnual2, m_GrdAnual2, Disponibilidades); });
    passo("Carrega_Grade_Anual", __LINE__, [&] { montar(*m_abgAnual3, m_GrdAnual3, Estoques); });
}

void Dec0003::Busca_Valores_Tab_08()
{
    passo("Busca_Valores_Tab_08", __LINE__, [&] {
        // Reads items 100 to 132 for the declaration's key. If nothing comes back, the boxes and
        // grids keep whatever they hold.
        const auto lidos = lerValores(chave(), MapaItens::faixa(ItemEmpregados, ItemReceitas));
        if (!lidos)
            return;
        // An item missing from storage shows as an empty string cell, not as zero.
        auto celula = [&](int item) -> QVariant {
            return lidos->contains(item) ? QVariant::fromValue(lidos->value(item)) : QVariant(QString());
        };
        // A missing item clears its box, so a value left from an earlier load does not remain.
        auto caixa = [&](int item) {
            if (lidos->contains(item))
                m_itens->definir(item, lidos->value(item));
            else
                m_itens->limpar(item);
        };
        caixa(ItemEmpregados);
        for (int r = 0; r < 14; ++r)
            m_abgAnual->ArrayGrid(1, r, celula(PrimeiraDespesa + r));
        caixa(ItemTotalDespesas);
        caixa(ItemReceitas);
        // The total rows are loaded from their stored items as well. For example, r = 3 fills
        // items 119 and 123 in GrdAnual2 and items 127 and 131 in GrdAnual3.
        for (int r = 0; r < 4; ++r) {
            m_abgAnual2->ArrayGrid(1, r, celula(PrimeiraDisponibilidade + r));
            m_abgAnual2->ArrayGrid(2, r, celula(PrimeiraDisponibilidade + 4 + r));
            m_abgAnual3->ArrayGrid(1, r, celula(PrimeiroEstoque + r));
            m_abgAnual3->ArrayGrid(2, r, celula(PrimeiroEstoque + 4 + r));
        }
        m_GrdAnual->Refresh();
        m_GrdAnual2->Refresh();
        m_GrdAnual3->Refresh();
    });
}

void Dec0003::Calcula_Despesas()
{
    // Each row is read in its own passo step. A cell that lerValor cannot read raises error 13
    // instead of being counted.
    Moeda soma;
    for (int r = 0; r < 14; ++r) {
        passo("Calcula_Despesas", __LINE__, [&] {
            const auto valor = lerValor(m_abgAnual->ArrayGrid(1, r));
            if (!valor)
                PELK_RAISE(13u, QStringLiteral("Dec0003"), QStringLiteral("Tipos incompatíveis"));
            soma += *valor;
        });
    }
    // The sum goes into item 115, which the read-only total box is bound to.
    m_itens->definir(ItemTotalDespesas, soma);
}

void Dec0003::somarTotaisGrade(ABGrid &modelo, GradeDados *grade)
{
    // Column 1 is the 01/01 column and column 2 the 31/12 column. Each column gets rows 0 to 2
    // summed into row 3, and the step is named after whichever grid was passed in.
    for (int coluna : {1, 2}) {
        passo(grade == m_GrdAnual2 ? "GrdAnual2_AfterUpdate" : "GrdAnual3_AfterUpdate", __LINE__, [&] {
            Moeda soma;
            for (int r = 0; r < LinhaTotal; ++r)
                soma += formulario::RetValor(modelo.ArrayGrid(qint16(coluna), r));
            modelo.ArrayGrid(qint16(coluna), LinhaTotal, QVariant::fromValue(soma));
        });
    }
    // The cells are drawn from the model: a repaint shows the totals (a reset here would drop the
    // edit being committed).
    grade->viewport()->update();
}

void Dec0003::GrdAnual2_AfterUpdate()
{
    somarTotaisGrade(*m_abgAnual2, m_GrdAnual2);
}

void Dec0003::GrdAnual3_AfterUpdate()
{
    somarTotaisGrade(*m_abgAnual3, m_GrdAnual3);
}

void Dec0003::GrdAnual_KeyPress(int &KeyAscii)
{
    // Row 14 is the blank row, so any key there becomes 0. Other rows pass the key through the
    // CampoValor filter.
    KeyAscii = m_GrdAnual->Row() == 14 ? 0 : CampoValor(qint16(KeyAscii));
}

void Dec0003::GrdAnual2_KeyPress(int &KeyAscii)
{
    // Keys on the total row and the blank row below it are swallowed, so those cells change only
    // through summing.
    KeyAscii = m_GrdAnual2->Row() >= LinhaTotal ? 0 : CampoValor(qint16(KeyAscii));
}

void Dec0003::GrdAnual3_KeyPress(int &KeyAscii)
{
    KeyAscii = m_GrdAnual3->Row() >= LinhaTotal ? 0 : CampoValor(qint16(KeyAscii));
}

void Dec0003::confirmarEdicaoPendente(GradeDados *grade)
{
    try {
        // Setting the bookmark to the row it already marks is how the open edit gets committed to
        // the model.
        grade->setBookmark(grade->Bookmark());
    } catch (const ProgramaEncerrado &) {
        throw;
    } catch (...) {
        // A refused commit leaves the cell as the model holds it.
    }
}

// Checks every annual value in sheet order: employees, revenue, expense lines, then availability
// and stock. Readable amounts are put into valores keyed by item number. Totals are recomputed
// from their lines. The first value that is unreadable or over the limit shows a message and ends
// the check with false.
bool Dec0003::lerCelulasAnuais(QMap<int, Moeda> &valores)
{
    auto recusar = [](const QString &texto, const QString &onde) {
        MsgBox(QStringLiteral("O valor \"%1\" informado em \"%2\" não é um valor válido: nada foi gravado. "
                              "Corrija o valor e grave novamente.")
                   .arg(texto, onde),
               Botoes::Ok, Icone::Exclamacao, QStringLiteral("Aviso do Sistema"));
        return false;
    };
    // An amount beyond what the program stores exactly is refused for that, with the focus where
    // it stands; a sum of lines within the limit may pass it as well.
    auto acimaDoLimite = [](const std::optional<Moeda> &valor, const QString &texto) {
        return valor ? !valor->dentroDoLimite() : textoAcimaDoLimite(texto);
    };
    // Always returns false, so a caller can return its result directly.
    auto recusarAcimaDoLimite = [](const QString &texto, const std::function<void()> &focar) {
        MsgBox(textoValorAcimaDoLimite(texto), Botoes::Ok, Icone::Exclamacao, QStringLiteral("Aviso do Sistema"));
        focar();
        return false;
    };
    // Returns a deferred action that focuses the grid and makes the cell at (linha, coluna)
    // current.
    auto naCelula = [](GradeDados *grade, int coluna, int linha) {
        return [grade, coluna, linha] {
            grade->setFocus(Qt::OtherFocusReason);
            grade->setCurrentIndex(grade->model()->index(linha, coluna));
        };
    };
    // May be null, and naCaixa then leaves the focus where it is.
    const CaixasAnuais *caixas = controlesDaFicha<CaixasAnuais>(FichaAnuais);
    auto naCaixa = [caixas](QWidget *CaixasAnuais::*qual) {
        return [caixas, qual] {
            if (caixas)
                (caixas->*qual)->setFocus(Qt::OtherFocusReason);
        };
    };
    // The limit test runs before the readability test, so an overlong amount gets the limit
    // message rather than the "not a valid value" one. A cell holding a Moeda is quoted in its
    // padrao text.
    auto ler = [&](ABGrid &modelo, GradeDados *grade, int coluna, int linha, int item, const QString &onde) {
        const QVariant celula = modelo.ArrayGrid(qint16(coluna), linha);
        const auto valor = lerValor(celula);
        const QString texto =
            celula.typeId() == qMetaTypeId<Moeda>() ? celula.value<Moeda>().padrao() : celula.toString();
        if (acimaDoLimite(valor, texto))
            return recusarAcimaDoLimite(texto, naCelula(grade, coluna, linha));
        if (!valor)
            return recusar(celula.toString(), onde);
        valores.insert(item, *valor);
        return true;
    };

    // Employees is checked before revenue, and the focus target is picked through the CaixasAnuais
    // member pointer.
    for (int item : {ItemEmpregados, ItemReceitas}) {
        const auto valor = m_itens->lido(item);
        QWidget *CaixasAnuais::*caixa = item == ItemEmpregados ? &CaixasAnuais::empregados : &CaixasAnuais::receitas;
        if (acimaDoLimite(valor, m_itens->texto(item)))
            return recusarAcimaDoLimite(m_itens->texto(item), naCaixa(caixa));
        if (!valor)
            return recusar(m_itens->texto(item), item == ItemEmpregados ? QStringLiteral("Num. Empregados (média anual)")
                                                                          : QStringLiteral("Total de Receita não Sujeita ao ICMS"));
        valores.insert(item, *valor);
    }
    Moeda despesas;
    for (int r = 0; r < 14; ++r) {
        if (!ler(*m_abgAnual, m_GrdAnual, 1, r, PrimeiraDespesa + r, QString::fromUtf8(Despesas[r]).trimmed()))
            return false;
        // Reads back the amount that ler has just stored under this row's item.
        despesas += valores.value(PrimeiraDespesa + r);
    }
    // The totals are what the lines stored with them add up to.
    m_itens->definir(ItemTotalDespesas, despesas);
    // Each line may be within the limit while their sum is not. In that case the focus goes to the
    // total box.
    if (!despesas.dentroDoLimite())
        return recusarAcimaDoLimite(despesas.padrao(), naCaixa(&CaixasAnuais::despesas));
    valores.insert(ItemTotalDespesas, despesas);

    struct Bloco {
        ABGrid *modelo;
        GradeDados *grade;
        int primeiro;
        const char *const *linhas;
        const char *titulo;
    };
    // Each block pairs a grid's model with its first item and its captions for the refusal
    // messages.
    const Bloco blocos[] = {{m_abgAnual2.get(), m_GrdAnual2, PrimeiraDisponibilidade, Disponibilidades, "DISPONIBILIDADE FINANCEIRA"},
                            {m_abgAnual3.get(), m_GrdAnual3, PrimeiroEstoque, Estoques, "ESTOQUE DE MERCADORIAS"}};
    for (const Bloco &b : blocos) {
        for (int coluna : {1, 2}) {
            // For example, stock at 31/12 gives base 124 + 4 = 128. Rows 0 to 2 become items 128
            // to 130, and the total becomes item 131.
            const int base = b.primeiro + (coluna == 2 ? 4 : 0);
            const QString quando = coluna == 1 ? QStringLiteral("Inicial em 01/01") : QStringLiteral("Final em 31/12");
            Moeda total;
            for (int r = 0; r < LinhaTotal; ++r) {
                const QString onde = QString::fromUtf8(b.titulo) + QStringLiteral(" - ") + QString::fromUtf8(b.linhas[r])
                                     + QStringLiteral(" - ") + quando;
                if (!ler(*b.modelo, b.grade, coluna, r, base + r, onde))
                    return false;
                total += valores.value(base + r);
            }
            // The recomputed total is written into the grid before the limit test, so a refused
            // total is the one on screen.
            b.modelo->ArrayGrid(qint16(coluna), LinhaTotal, QVariant::fromValue(total));
            if (!total.dentroDoLimite()) {
                // The repaint comes before returning, so the total just written is visible while
                // the message explains it.
                b.grade->viewport()->update();
                return recusarAcimaDoLimite(total.padrao(), naCelula(b.grade, coluna, LinhaTotal));
            }
            valores.insert(base + LinhaTotal, total);
        }
        b.grade->viewport()->update();
    }
    return true;
}

bool Dec0003::Confirmar_Tab_08(int Confirma)
{
    // Stays false when the sheet is read-only, when a value is refused, or when gravarValores
    // fails.
    bool gravou = false;
    passo("Confirmar_Tab_08", __LINE__, [&] {
        if (somenteLeitura()) {
            MsgBox(textoSomenteLeitura(), Botoes::Ok, Icone::Exclamacao, QStringLiteral("Aviso do Sistema"));
            return;
        }
        // A toolbar click leaves the grid's edit open: take what is typed there first.
        for (GradeDados *g : {m_GrdAnual, m_GrdAnual2, m_GrdAnual3})
            confirmarEdicaoPendente(g);
        QMap<int, Moeda> valores;
        if (!lerCelulasAnuais(valores))
            return;
        if (!gravarValores(valores))
            return;
        gravou = true;
        // Passing 9 saves without the success message.
        if (Confirma != 9)
            MsgBox(QStringLiteral("Dados Guardados com sucesso"), Botoes::Ok, Icone::Exclamacao,
                   QStringLiteral("Aviso do Sistema"));
        // Reloads items 100 to 132 so the sheet shows what was stored, including the recomputed
        // totals.
        Busca_Valores_Tab_08();
    });
    return gravou;
}

}  // namespace pelk::formulario
