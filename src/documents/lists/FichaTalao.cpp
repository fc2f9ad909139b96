#include "FichaTalao.h"

#include "CargaTributaria.h"
#include "Dec0003.h"
#include "Dialeto.h"
#include "Erro.h"
#include "FiltrosValores.h"
#include "ModPelk.h"
#include "MontagemFicha.h"
#include "ReacoesCampos.h"
#include "RegrasCNPJModelo.h"
#include "RegrasData.h"
#include "RegrasTalaoTransporte.h"
#include "ValidadoresDocumentos.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace pelk::documentos {

using formulario::Dec0003;
using namespace montagem;

namespace {

const QString Data = QStringLiteral("MskDDataEmissao");
const QString Modelo = QStringLiteral("Txt3Modelo");
const QString Serie = QStringLiteral("Txt3Serie");
const QString SubSerie = QStringLiteral("Txt3SubSerie");
const QString Inicio = QStringLiteral("Txt3Inicio");
const QString Final = QStringLiteral("Txt3Final");
const QString Cancelar = QStringLiteral("Chk3Cancelar");
const QString Contabil = QStringLiteral("Txt3ValContabil");
const QString Base = QStringLiteral("Txt3BaseCalculo");
const QString ICMS = QStringLiteral("Txt3ICMSRetido");
const QString Aliquota = QStringLiteral("Txt3Aliquota");
const QString Isentas = QStringLiteral("Txt3Isentas");
const QString Outros = QStringLiteral("Txt3Outros");

using SD = PELK_SerieD;

// The amounts of a range: box, caption (named in messages), record property.
struct CampoValor {
    const QString &caixa;
    const char *rotulo;
    Moeda (SD::*ler)() const;
    void (SD::*gravar)(Moeda);
};
// Base and ICMS before the figure: writing them recomputes it, so a loaded figure comes last.
const CampoValor Valores[] = {
    {Contabil, "Total da(s)  Nota(s)", &SD::ValContabil, &SD::setValContabil},
    {Base, "Base de cálculo", &SD::ValBaseCalculo, &SD::setValBaseCalculo},
    {ICMS, "ICMS  Débito", &SD::ValICMSRetido, &SD::setValICMSRetido},
    {Isentas, "Isentas", &SD::ValIsentas, &SD::setValIsentas},
    {Outros, "Outros", &SD::ValOutras, &SD::setValOutras},
    {Aliquota, "Carga Tributária (%)", &SD::ValAliquota, &SD::setValAliquota},
};

}  // namespace

// ---- construction -------------------------------------------------------------------------------

FichaTalao::FichaTalao(Dec0003 &form, QWidget *pagina)
    : FichaDocumento(form, formulario::FichaTaloes, form.LtvTaloes(),
                     {QStringLiteral("Confirmar_Tab_03"), QStringLiteral("LtvTaloes_ItemClick")})
{
    montar(pagina);
    ligarRegras();
}

void FichaTalao::montar(QWidget *pagina)
{
    auto *principal = leiauteDaPagina(pagina);

    // "Dados da Nota Fiscal": the range, and inside it its tax block.
    auto *frame9 = new QGroupBox(QStringLiteral("Dados da Nota Fiscal"), pagina);
    frame9->setObjectName(QStringLiteral("Frame9"));
    auto *v9 = new QVBoxLayout(frame9);
    auto *gFaixa = new QGridLayout;
    v9->addLayout(gFaixa);
    auto *data = novaCaixaData(Data, frame9);
    auto *modelo = novaCaixa(Modelo, frame9, digitos(3), 3);
    auto *serie = novaCaixa(Serie, frame9, digitos(3), 3);
    auto *subserie = novaCaixa(SubSerie, frame9, digitos(2), 2);
    // A range's numbers: a 32-bit number's ten digits.
    auto *inicio = novaCaixa(Inicio, frame9, digitos(10));
    auto *final = novaCaixa(Final, frame9, digitos(10));
    auto *cancelar = new QCheckBox(QStringLiteral("Nota Cancelada"), frame9);
    cancelar->setObjectName(Cancelar);
    m_cancelar = cancelar;
    campo(gFaixa, 0, 0, QStringLiteral("Data de Emissão"), data);
    campo(gFaixa, 0, 1, QStringLiteral("Modelo"), modelo);
    campo(gFaixa, 0, 2, QStringLiteral("Série"), serie);
    campo(gFaixa, 0, 3, QStringLiteral("Sub-Serie"), subserie);
    campo(gFaixa, 0, 4, QStringLiteral("No.Inicio"), inicio);
    campo(gFaixa, 0, 5, QStringLiteral("No.Final"), final);
    gFaixa->addWidget(cancelar, 1, 6);
    gFaixa->setColumnStretch(7, 1);

    auto *frame10 = new QGroupBox(QStringLiteral("Apuração do Imposto"), frame9);
    frame10->setObjectName(QStringLiteral("Frame10"));
    guardarLugar(frame10);
    auto *h10 = new QHBoxLayout(frame10);
    auto *gTotal = new QGridLayout;
    gTotal->setContentsMargins(0, 0, 0, 0);
    auto *contabil = caixaValor(Contabil, frame10);
    campo(gTotal, 0, 0, QStringLiteral("Total da(s)  Nota(s)"), contabil);
    gTotal->setRowStretch(2, 1);
    h10->addLayout(gTotal);
    h10->addSpacing(12);
    auto *normal = new QFrame(frame10);
    normal->setObjectName(QStringLiteral("FrmNormaTalao"));
    normal->setFrameShape(QFrame::NoFrame);
    auto *gNormal = new QGridLayout(normal);
    gNormal->setContentsMargins(0, 0, 0, 0);
    gNormal->setHorizontalSpacing(10);
    const struct {
        const QString &nome;
        const char *rotulo;
    } impostos[] = {{Base, "Base de cálculo"}, {ICMS, "ICMS  Débito"}, {Aliquota, "Carga Tributária (%)"},
                    {Isentas, "Isentas"},      {Outros, "Outros"}};
    int coluna = 0;
    for (const auto &i : impostos)
        campo(gNormal, 0, coluna++, QString::fromUtf8(i.rotulo), caixaValor(i.nome, normal));
    gNormal->setRowStretch(2, 1);
    h10->addWidget(normal);
    h10->addStretch(1);
    v9->addWidget(frame10);
    principal->addWidget(frame9);

    colocarLista(principal, pagina, QStringLiteral("Resumo das Notas Digitadas"), QStringLiteral("LblResumoTaloes"));

    ordemTab({data, modelo, serie, subserie, inicio, final, cancelar, contabil, controle(form(), Base),
              controle(form(), ICMS), controle(form(), Isentas), controle(form(), Outros)});
    definirInterface({frame9, frame10}, data);
}

// ---- field rules --------------------------------------------------------------------------------

void FichaTalao::aplicarCancelamento(bool cancelada)
{
    const BlocoImposto bloco = regraCancelamentoTalao(cancelada);
    if (QWidget *frame = controle(form(), QStringLiteral("Frame10")))
        frame->setVisible(bloco.visivel);
    for (const QString &n : bloco.esvaziar)
        if (QLineEdit *c = caixa(form(), n))
            c->clear();
}

void FichaTalao::recalcularCarga()
{
    if (QLineEdit *fig = caixa(form(), Aliquota))
        fig->setText(cargaTributaria(FolhaCarga::Taloes, texto(Base), texto(ICMS)).figura);
}

// Leaving the base or the ICMS box: a burden above 35 % is refused, and so is a figure above the
// rate cap of 27 %; either sends the user back to the ICMS box (the figure box takes no focus).
void FichaTalao::sairDaCarga()
{
    const ResultadoCarga r = cargaTributaria(FolhaCarga::Taloes, texto(Base), texto(ICMS));
    if (!r.ok) {
        aplicar(form(), r);
        return;
    }
    aplicar(form(), regraAliquotaTalao(r.figura));
}

void FichaTalao::ligarRegras()
{
    Dec0003 &f = form();
    configurarCaixasNumericas(f, ficha());

    connect(m_cancelar, &QCheckBox::toggled, this, [this](bool marcada) { aplicarCancelamento(marcada); });

    QLineEdit *data = caixa(f, Data);
    aoSair(data, [this, data] {
        const ContextoRegras ctx = ContextoRegras::atual();
        aplicar(form(), sairData(CaixaData::EmissaoTalao, textoData(data), ctx.periodo, ctx.hoje), data);
    });
    QLineEdit *modelo = caixa(f, Modelo);
    aoSair(modelo, [this, modelo] { aplicar(form(), sairModelo(FolhaModelo::Talao, modelo->text()), modelo); });

    QLineEdit *inicio = caixa(f, Inicio);
    QLineEdit *final = caixa(f, Final);
    aoSair(inicio, [inicio] {
        const QString t = formatoNumeroTalao(inicio->text());
        if (t != inicio->text())
            inicio->setText(t);
    });
    aoSair(final, [this, inicio, final] {
        aplicar(form(), regraNumeroFinalTalao(inicio->text(), final->text()), final);
    });

    for (const QString &n : {Base, ICMS}) {
        QLineEdit *c = caixa(f, n);
        connect(c, &QLineEdit::textChanged, this, [this] { recalcularCarga(); });
        aoSair(c, [this] { sairDaCarga(); });
    }
}

// ---- save ---------------------------------------------------------------------------------------

Resultado FichaTalao::validar()
{
    CamposTalao c;
    c.dataEmissao = texto(Data);
    c.modelo = texto(Modelo);
    c.serie = texto(Serie);
    c.inicio = texto(Inicio);
    c.fim = texto(Final);
    c.aliquota = texto(Aliquota);
    c.cancelada = m_cancelar->isChecked();
    c.valores = valoresDaFicha(form(), ficha());
    return Validar_Saida_Talao(c, ContextoRegras::atual());
}

bool FichaTalao::preencherRegistro()
{
    const formulario::ChaveDeclaracao k = form().chave();
    m_obj.setIE(qint32(k.ie));
    m_obj.setPeriodo(k.periodo.numero());
    m_obj.setTipo_Declaracao(qint16(int(k.tipo)));

    // The model as its box shows it once left ("02" for a typed 2); series and sub-series trimmed,
    // as they are stored and therefore looked up.
    const QString modelo = texto(Modelo).trimmed();
    m_obj.setModelo(modelo.isEmpty() ? modelo : padronizarModelo(modelo));
    m_obj.setSerie(texto(Serie).trimmed());
    m_obj.setSubSerie(texto(SubSerie).trimmed());

    // The range's numbers are numbers: digits only, in their seven-digit form.
    const QString inicio = texto(Inicio).trimmed();
    if (!somenteDigitos(inicio))
        return recusarValor(Inicio, QStringLiteral("No.Inicio"));
    const QString fim = texto(Final).trimmed();
    if (!somenteDigitos(fim))
        return recusarValor(Final, QStringLiteral("No.Final"));
    m_obj.setNumInicio(formatoNumeroTalao(inicio));
    m_obj.setNumFim(formatoNumeroTalao(fim));
    m_obj.setDataEmissao(texto(Data));

    for (const CampoValor &v : Valores) {
        const std::optional<Moeda> m = lerCaixaValor(texto(v.caixa));
        if (!m)
            return recusarValor(v.caixa, QString::fromUtf8(v.rotulo));
        (m_obj.*v.gravar)(*m);
    }
    m_obj.setCancelada(m_cancelar->isChecked() ? 1 : 0);
    return true;
}

namespace {

qint64 valorNumero(const QString &texto)
{
    return qRound64(ModPelk::Val(texto.trimmed()));
}

// The stored key (as a list row keeps it) of the loaded range names the same range as the
// fields: the series may be stored with blanks, the numbers without their zeros, the model as
// one digit.
bool mesmaFaixa(const ChaveDocumento &guardada, const ChaveDocumento &campos)
{
    if (guardada.size() != 6 || campos.size() != 6)
        return false;
    return padronizarModelo(guardada.at(0).trimmed()) == campos.at(0) && guardada.at(1).trimmed() == campos.at(1)
           && guardada.at(2).trimmed() == campos.at(2)
           && dialeto::lerData(guardada.at(3)) == dialeto::lerData(campos.at(3))
           && valorNumero(guardada.at(4)) == valorNumero(campos.at(4))
           && valorNumero(guardada.at(5)) == valorNumero(campos.at(5));
}

}  // namespace

// The range the fields name; while they still name the loaded range, that range as it is
// stored, so a loaded range is changed, never copied.
bool FichaTalao::existe()
{
    const ChaveDocumento campos = {m_obj.Modelo(), m_obj.Serie(),    m_obj.SubSerie(),
                                   m_obj.DataEmissao(), m_obj.NumInicio(), m_obj.NumFim()};
    m_chaveGravacao = mesmaFaixa(chaveCarregada(), campos) ? chaveCarregada() : campos;
    const ChaveDocumento &c = m_chaveGravacao;
    return m_obj.Buscar(form().chave(), c.at(0), c.at(1), c.at(2), c.at(3), c.at(4), c.at(5), 1);
}

Efeito FichaTalao::gravar(bool incluir)
{
    if (incluir)
        return efeitoDoComando(m_obj.Incluir_Dados());
    const ChaveDocumento &c = m_chaveGravacao;
    return efeitoDoComando(
        m_obj.Alterar_Dados(form().chave(), c.at(0), c.at(1), c.at(2), c.at(3), c.at(4), c.at(5)));
}

void FichaTalao::recarregarLista()
{
    form().Carrega_List_SerieD();
}

// ---- load ---------------------------------------------------------------------------------------

// The key a list row keeps: MODELO, SERIE, SUB_SERIE, DATAEMISSAO ("dd/mm/yyyy"), NUMINICIO,
// NUMFIM as stored.
bool FichaTalao::buscarDocumento(const ChaveDocumento &chave)
{
    if (chave.size() != 6)
        return false;
    const formulario::ChaveDeclaracao k = form().chave();
    return m_obj.Buscar(k, chave.at(0), chave.at(1), chave.at(2), chave.at(3), chave.at(4), chave.at(5), 0);
}

void FichaTalao::mostrarDocumento()
{
    Dec0003 &f = form();
    // The cancelled box first: its rule hides and empties the tax block; the range's amounts are
    // then shown as stored, whatever the box showed before.
    m_cancelar->setChecked(m_obj.Cancelada() == 1);
    auto escrever = [&](const QString &n, const QString &t) {
        if (QLineEdit *c = caixa(f, n))
            c->setText(t);
    };
    escrever(Data, m_obj.DataEmissao());
    escrever(Modelo, m_obj.Modelo());
    escrever(Serie, m_obj.Serie().trimmed());
    escrever(Inicio, m_obj.NumInicio());
    escrever(Final, m_obj.NumFim());
    escrever(SubSerie, m_obj.SubSerie().trimmed());
    for (const CampoValor &v : Valores)
        escrever(v.caixa, (m_obj.*v.ler)().padrao());
}

// ---- delete -------------------------------------------------------------------------------------

QString FichaTalao::perguntaExclusao() const
{
    return QStringLiteral("Deseja realmente excluir as Notas Fiscais do dia : ") + m_obj.DataEmissao()
           + QStringLiteral(" Modelo:") + m_obj.Modelo() + QStringLiteral(" Serie: ") + m_obj.Serie()
           + QStringLiteral(" Sub_Serie: ") + m_obj.SubSerie();
}

// The annex invoices of the range: same declaration, day, model, series and sub-series, numbers
// from the first to the last of the range.
bool FichaTalao::excluirAnexos()
{
    const QDate dia = dialeto::lerData(m_obj.DataEmissao());
    return ModPelk::ExecutarQuery(
        QStringLiteral("DELETE FROM PELK_SerieD_Detalhe WHERE IE = ? AND Periodo = ? AND Tipo = ? AND Modelo = ?"
                       " AND Serie = ? AND Sub_Serie = ? AND DataEmissao = ? AND NumeroNF BETWEEN ? AND ?"),
        {qint64(m_obj.IE()), qint64(m_obj.Periodo()), qint64(m_obj.Tipo_Declaracao()), m_obj.Modelo(), m_obj.Serie(),
         m_obj.SubSerie(), dialeto::dataArmazenada(dia), ModPelk::Val(m_obj.NumInicio()),
         ModPelk::Val(m_obj.NumFim())});
}

// The range and its annex invoices go together (the skeleton's transaction): any failure
// undoes both.
Efeito FichaTalao::excluirDocumento()
{
    const Efeito faixa = efeitoDoComando(m_obj.Excluir_Nota(form().chave(), m_obj.Modelo(), m_obj.Serie(),
                                                            m_obj.SubSerie(), m_obj.DataEmissao(), m_obj.NumInicio(),
                                                            m_obj.NumFim()));
    if (faixa != Efeito::Feito)
        return faixa;
    return excluirAnexos() ? Efeito::Feito : Efeito::Falhou;
}

QString FichaTalao::mensagemExcluido() const
{
    return QStringLiteral("Nota Fiscal excluída com Sucesso");
}

QString FichaTalao::mensagemFalhaExclusao() const
{
    return QStringLiteral("Não foi possível excluir a nota");
}

// ---- the list -----------------------------------------------------------------------------------

namespace {

// A row's key: MODELO, SERIE, SUB_SERIE, the issue date as shown, NUMINICIO, NUMFIM as stored.
const ConsultaDocumentos &consultaTaloes()
{
    using T = ListView::TipoValor;
    static const ConsultaDocumentos c{
        QStringLiteral("Carrega_List_SerieD"),
        QStringLiteral("PELK_SERIED"),
        QStringLiteral("rowid"),
        QStringLiteral("SELECT rowid, DATAEMISSAO, MODELO, SERIE, SUB_SERIE, NUMINICIO, NUMFIM, VAL_CONTABIL"
                       " FROM PELK_SERIED WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?"),
        QStringLiteral("ORDER BY DATAEMISSAO, MODELO, SERIE, SUB_SERIE, Val(NUMINICIO), Val(NUMFIM)"),
        {{&Dec0003::LtvTaloes,
          4,
          {{T::Data}, {T::Texto}, {T::Texto}, {T::Texto}, {T::Texto}, {T::Texto}, {T::Moeda}},
          {{1}, {2}, {3}, {0}, {4}, {5}},
          {{0}, {1}, {2}, {3}, {4, true}, {5, true}}}},
        colunasEmOrdem(7),
        reselecionarNaFicha(formulario::FichaTaloes)};
    return c;
}

}  // namespace

bool Carrega_List_SerieD(Dec0003 &f)
{
    return preencherLista(f, consultaTaloes());
}

void registrarFichaTalao(formulario::ProcedimentosDocumentos &p)
{
    using namespace formulario;
    p.Confirmar_Tab_03 = registrarFichaDocumento<FichaTalao>(FichaTaloes);
    p.Carrega_List_SerieD = [](Dec0003 &f) { return Carrega_List_SerieD(f); };
}

}  // namespace pelk::documentos
