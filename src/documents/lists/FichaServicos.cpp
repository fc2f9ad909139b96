/*
 * Builds and drives the services sheet (FichaIntermunicipal) of Dec0003, with one line per service
 * type and municipality carrying a CPF/CNPJ and entry and exit totals. Lines are stored through
 * PELK_Servicos and listed in LstSubst. montar lays out the boxes and borrows the form's
 * CmbMunicipios; ligarRegras ties the CNPJ box's enabled state to the chosen service and adds the
 * CNPJ key, entry and exit rules. The save hooks fill m_obj from the boxes and write it with
 * Gravar or Alterar, keyed by service and municipality. Loading matches the stored codes back to
 * combo entries, comparing municipality codes in the five-digit form of municipioCincoDigitos.
 */
#include "FichaServicos.h"

#include "Dec0003.h"
#include "Erro.h"
#include "FiltrosValores.h"
#include "ModPelk.h"
#include "MontagemFicha.h"
#include "ReacoesCampos.h"
#include "RegrasCNPJModelo.h"
#include "ValidadoresDocumentos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace pelk::documentos {

using formulario::Dec0003;
using namespace montagem;

namespace {

// Object names shared by montar and every later lookup of these controls.
const QString Servico = QStringLiteral("cmbServico");
const QString Municipios = QStringLiteral("CmbMunicipios");
const QString Cnpj = QStringLiteral("TxtCNPJ");
const QString RotuloCnpj = QStringLiteral("Label7(2)");
const QString Entradas = QStringLiteral("TxtValEntradas");
const QString Saidas = QStringLiteral("TxtValSaidas");

// The masked empty CNPJ; its digits are stored when the CPF/CNPJ box has none.
const QString CnpjVazio = QStringLiteral("00.000.000/0000-00");

// The code of a municipality entry ("0010 - Ardenópolis") or of a list row's municipality.
QString codigoMunicipio(const QString &texto)
{
    // Takes one field of the text split at "-" through Le_Campo and normalizes it, so entry text
    // and stored code compare in the same form.
    return municipioCincoDigitos(ModPelk::Le_Campo(texto, QStringLiteral("-"), 1));
}

// Chooses the entry whose code has this value; none when no entry has it.
void escolherMunicipio(QComboBox *municipios, const QString &codigo)
{
    // Both sides are normalized before comparing. An empty code skips the loop and chooses no
    // entry.
    const QString procurado = municipioCincoDigitos(codigo);
    int indice = -1;
    for (int i = 0; !procurado.isEmpty() && indice < 0 && i < municipios->count(); ++i)
        if (codigoMunicipio(municipios->itemText(i)) == procurado)
            indice = i;
    // Index -1 clears the selection when nothing matches.
    municipios->setCurrentIndex(indice);
}

void escolherServico(QComboBox *servicos, const QString &codigo)
{
    const QString c = codigo.trimmed();
    int indice = -1;
    for (int i = 0; !c.isEmpty() && indice < 0 && i < servicos->count(); ++i)
        if (servicos->itemText(i).trimmed().left(1) == c)
            indice = i;
    servicos->setCurrentIndex(indice);
}

}  // namespace

QString municipioCincoDigitos(const QString &codigo)
{
    QString digitos = ModPelk::tiratudo(codigo, 0);
    if (digitos.isEmpty())
        return digitos;
    // Leading zeros are removed but one character is always kept, then the code is left-padded to
    // five. Example: "0010" becomes "10", then "00010"; "000" becomes "0", then "00000". A code
    // longer than five stays whole, because rightJustified does not truncate here.
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    return digitos.rightJustified(5, QLatin1Char('0'));
}

// ---- construction -------------------------------------------------------------------------------

FichaServicos::FichaServicos(Dec0003 &form, QWidget *pagina)
    : FichaDocumento(form, formulario::FichaIntermunicipal, form.LstSubst(),
                     {QStringLiteral("Confirmar_Tab_06"), QStringLiteral("LstSubst_ItemClick")})
{
    // montar must run first: ligarRegras finds the boxes by the object names montar gives them.
    montar(pagina);
    ligarRegras();
}

void FichaServicos::montar(QWidget *pagina)
{
    Dec0003 &f = form();
    auto *principal = leiauteDaPagina(pagina);

    auto *frame27 = new QGroupBox(pagina);
    frame27->setObjectName(QStringLiteral("Frame27"));
    auto *g = new QGridLayout(frame27);
    auto *servico = new QComboBox(frame27);
    servico->setObjectName(Servico);
    m_servico = servico;
    servico->addItems(entradasServico());
    servico->setCurrentIndex(-1);
    larguraDasEntradas(servico);
    QComboBox *municipios = f.CmbMunicipios();
    // The combo belongs to the form; reparenting moves it into this sheet's frame.
    municipios->setParent(frame27);
    semEscolhaInicial(municipios);
    larguraDasEntradas(municipios);
    auto *cnpj = novaCaixa(Cnpj, frame27, amostra(AmostraCNPJ), 18);
    cnpj->setToolTip(QStringLiteral("Informe o CNPJ da  Empresa ou CPF se Produtor Rural"));
    auto *entradas = caixaValor(Entradas, frame27);
    auto *saidas = caixaValor(Saidas, frame27);
    campo(g, 0, 0, QStringLiteral("Tipo Produtos/Serviços"), servico);
    campo(g, 0, 1, QStringLiteral("Codigo do Municipio"), municipios);
    campo(g, 0, 2, QStringLiteral("CPF/CNPJ"), cnpj, RotuloCnpj);
    campo(g, 0, 3, QStringLiteral("Total Entradas"), entradas);
    campo(g, 0, 4, QStringLiteral("Total Saídas"), saidas);
    g->setColumnStretch(5, 1);
    principal->addWidget(frame27);

    colocarLista(principal, pagina, QStringLiteral("Resumo das Operações Digitadas"), QStringLiteral("Label36"));

    // Tab runs from service to municipality, CNPJ and the two totals.
    ordemTab({servico, municipios, cnpj, entradas, saidas});
    definirInterface({frame27}, servico);
}

// ---- field rules --------------------------------------------------------------------------------

void FichaServicos::aplicarServico()
{
    // cnpjServicoHabilitado decides from the service text, and the box and its label are enabled
    // or disabled together.
    const bool aberto = cnpjServicoHabilitado(m_servico->currentText());
    for (const QString &n : {Cnpj, RotuloCnpj})
        if (QWidget *w = controle(form(), n))
            w->setEnabled(aberto);
}

void FichaServicos::ligarRegras()
{
    Dec0003 &f = form();
    configurarCaixasNumericas(f, ficha());
    // The rule runs on a selection change, on leaving the combo, and once now, so the starting
    // state matches the empty choice.
    connect(m_servico, &QComboBox::currentIndexChanged, this, [this] { aplicarServico(); });
    aoSair(m_servico, [this] { aplicarServico(); });
    aplicarServico();

    // The CPF/CNPJ of a type-4 line, checked as the other sheets' CNPJ/CPF boxes are.
    QLineEdit *cnpj = caixa(f, Cnpj);
    filtrarTeclasCNPJ(cnpj);
    aoEntrar(cnpj, [cnpj] {
        // On entry the box shows the form textoAoEntrarCNPJ gives; the text is set only when it
        // differs.
        const QString digitos = textoAoEntrarCNPJ(cnpj->text());
        if (cnpj->text() != digitos)
            cnpj->setText(digitos);
    });
    aoSair(cnpj, [this, cnpj] {
        Resultado r = sairCNPJ(CaixaCNPJ::Entrada, cnpj->text());
        // Any focus request from the rule is pointed at this sheet's CNPJ box.
        if (!r.foco.isEmpty())
            r.foco = Cnpj;
        aplicar(form(), r, cnpj);
    });
}

// ---- save ---------------------------------------------------------------------------------------

Resultado FichaServicos::validar()
{
    CamposServico c;
    c.servico = m_servico->currentText();
    // The municipality entry is passed whole, as the combo shows it.
    c.municipio = form().CmbMunicipios()->currentText();
    c.cnpj = texto(Cnpj);
    c.valores = valoresDaFicha(form(), ficha());
    return Validar_Servicos(c);
}

bool FichaServicos::preencherRegistro()
{
    Dec0003 &f = form();
    const formulario::ChaveDeclaracao k = f.chave();
    m_obj.setIE(qint32(k.ie));
    m_obj.setPeriodo(k.periodo.numero());
    m_obj.setTipo_Declaracao(qint16(int(k.tipo)));
    // Only the first character of the service entry is stored; the municipality is stored in
    // five-digit form.
    m_obj.setTipoServ(m_servico->currentText().trimmed().left(1));
    m_obj.setMunicipio(codigoMunicipio(f.CmbMunicipios()->currentText()));
    // The record's own check refuses the save before the CNPJ and totals are read.
    if (!m_obj.ValidarServicos()) {
        MsgBox(QStringLiteral("Escolha o tipo de serviço e o município: nada foi gravado."), Botoes::Ok,
               Icone::Exclamacao, TituloAviso);
        return false;
    }
    const QString digitos = ModPelk::tiratudo(texto(Cnpj), 0);
    // An empty box stores the digits of the masked empty CNPJ instead of an empty string.
    m_obj.setCPF_CNPJ(digitos.isEmpty() ? ModPelk::tiratudo(CnpjVazio, 0) : digitos);

    const struct {
        const QString &caixa;
        const char *rotulo;
        void (PELK_Servicos::*gravar)(Moeda);
    } totais[] = {{Entradas, "Total Entradas", &PELK_Servicos::setTotalEntradas},
                  {Saidas, "Total Saídas", &PELK_Servicos::setTotalSaidas}};
    // The first unreadable total refuses the save, and the totals after it are not read.
    for (const auto &t : totais) {
        const std::optional<Moeda> m = lerCaixaValor(texto(t.caixa));
        if (!m)
            return recusarValor(t.caixa, QString::fromUtf8(t.rotulo));
        (m_obj.*t.gravar)(*m);
    }
    return true;
}

bool FichaServicos::existe()
{
    // The duplicate check uses the service and municipality just placed in m_obj.
    return m_obj.Buscar(form().chave(), m_obj.TipoServ(), m_obj.Municipio(), 1);
}

Efeito FichaServicos::gravar(bool incluir)
{
    // Insert writes a new line; update rewrites the line found by the declaration key, service and
    // municipality.
    if (incluir)
        return efeitoDoComando(m_obj.Gravar());
    return efeitoDoComando(m_obj.Alterar(form().chave(), m_obj.TipoServ(), m_obj.Municipio()));
}

void FichaServicos::recarregarLista()
{
    form().Carrega_List_Servicos();
}

// ---- load ---------------------------------------------------------------------------------------

// The key a list row keeps: COD_SERV, COD_MUNIC as stored.
bool FichaServicos::buscarDocumento(const ChaveDocumento &chave)
{
    // A key must have exactly two parts: service code and municipality code.
    if (chave.size() != 2)
        return false;
    return m_obj.Buscar(form().chave(), chave.at(0), chave.at(1), 0);
}

void FichaServicos::mostrarDocumento()
{
    Dec0003 &f = form();
    escolherServico(m_servico, m_obj.TipoServ());
    escolherMunicipio(f.CmbMunicipios(), m_obj.Municipio());
    // Called explicitly because selecting an already current service emits no currentIndexChanged,
    // yet the CNPJ box must follow the loaded type.
    aplicarServico();
    // The stored digits are shown through Mascara_Tudo.
    caixa(f, Cnpj)->setText(ModPelk::Mascara_Tudo(m_obj.CPF_CNPJ()));
    caixa(f, Entradas)->setText(m_obj.TotalEntradas().padrao());
    caixa(f, Saidas)->setText(m_obj.TotalSaidas().padrao());
}

// ---- delete -------------------------------------------------------------------------------------

QString FichaServicos::perguntaExclusao() const
{
    return QStringLiteral("Deseja realmente excluir o Registro");
}

Efeito FichaServicos::excluirDocumento()
{
    return efeitoDoComando(m_obj.Excluir(form().chave(), m_obj.TipoServ(), m_obj.Municipio()));
}

QString FichaServicos::mensagemExcluido() const
{
    return QStringLiteral("Registro excluído com Sucesso");
}

QString FichaServicos::mensagemFalhaExclusao() const
{
    return QStringLiteral("Não foi possível excluir o Regitro");
}

// ---- the list -----------------------------------------------------------------------------------

namespace {

// The municipality's name comes with its line. A row's key: COD_SERV and COD_MUNIC as stored, the
// municipality's code in a hidden column (the visible one shows it padded, with the name).
const ConsultaDocumentos &consultaServicos()
{
    using T = ListView::TipoValor;
    // The LEFT JOIN keeps a line whose municipality is unknown, listed with an empty name; CAST
    // makes the stored code comparable to the integer COD_MUNIC.
    static const ConsultaDocumentos c{
        QStringLiteral("Carrega_List_Servicos"),
        QStringLiteral("PELK_SERVICOS"),
        QStringLiteral("S.rowid"),
        QStringLiteral("SELECT S.rowid, S.COD_SERV, S.COD_MUNIC, M.NOME_MUNIC, S.CPFCNPJ, S.VAL_ENTRADA, S.VAL_SAIDA"
                       " FROM PELK_SERVICOS AS S LEFT JOIN PELK_MUNICIPIO AS M"
                       " ON M.COD_MUNIC = CAST(S.COD_MUNIC AS INTEGER)"
                       " WHERE S.IE = ? AND S.PERIODO = ? AND S.TIPO_DECLARA = ?"),
        QStringLiteral("ORDER BY S.COD_SERV, CAST(S.COD_MUNIC AS INTEGER)"),
        {{&Dec0003::LstSubst,
          5,
          {{T::Texto, [](const QVariant &v) { return nomeServico(v.toString()); }},
           {T::Texto},
           {T::Texto, cnpjLista},
           {T::Moeda},
           {T::Moeda},
           {T::Texto}},
          {{0}, {5}},
          {{0}, {5, true}}}},
        [](const QSqlQuery &q, QVariant *v) {
            const QString municipio = textoDeValor(q.value(2));
            // The visible municipality column shows the padded code, " - " and the name. When the
            // code normalizes to empty, the raw stored text is shown instead.
            const QString codigo = municipioCincoDigitos(municipio);
            v[0] = q.value(1);
            v[1] = (codigo.isEmpty() ? municipio : codigo) + QStringLiteral(" - ") + textoDeValor(q.value(3));
            v[2] = q.value(4);
            v[3] = q.value(5);
            v[4] = q.value(6);
            // The raw stored code goes into the last column, which together with column 0 forms
            // the row's key.
            v[5] = q.value(2);
            return 0;
        },
        reselecionarNaFicha(formulario::FichaIntermunicipal)};
    return c;
}

}  // namespace

bool Carrega_List_Servicos(Dec0003 &f)
{
    // Returns whatever preencherLista reports for the services query.
    return preencherLista(f, consultaServicos());
}

void registrarFichaServicos(formulario::ProcedimentosDocumentos &p)
{
    using namespace formulario;
    // Confirmar_Tab_06 saves through this sheet class; Carrega_List_Servicos refills its list.
    p.Confirmar_Tab_06 = registrarFichaDocumento<FichaServicos>(FichaIntermunicipal);
    p.Carrega_List_Servicos = [](Dec0003 &f) { return Carrega_List_Servicos(f); };
}

}  // namespace pelk::documentos
