/*
 * Imports a Sintegra file into a new declaration under the regime chosen in the dialog.
 * importarArquivoSintegra opens the file, checks the regime and runs a Sintegra over it.
 * percorrerArquivo feeds each line to Sintegra::linha, which upper-cases the line and sends
 * registers 10, 50, 51, 53, 60, 61 and 70 to their readers; all other registers are passed over.
 * Register 10 must come first among these. It fixes the IE, the period and the type, registers the
 * taxpayer and refuses a declaration that exists already; the header row is written on the first
 * document after it. 51 and 53 update invoices written by earlier 50 lines. 60A totals wait for
 * their 60M reading when it comes later in the file. At the end, the pending totals are stored and
 * the CFOPs of all written invoices are checked against the system's table.
 */
#include "ImportacaoSintegra.h"
#include "LeituraCampos.h"
#include "NotasVistas.h"
#include "PercursoArquivo.h"

#include "ChaveDeclaracao.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "PELK_Contribuinte.h"
#include "PELK_ECF.h"
#include "PELK_Notas_Fiscais.h"
#include "PELK_Notas_Transporte.h"
#include "PELK_SerieD.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <vector>

namespace pelk::importacao {

using namespace leitura;

namespace {

const QString MsgRegime = QStringLiteral("Informe o Regime de Apuração do contribuinte");
const QString MsgEstrutura =
    QStringLiteral("Versão do Arquivo inválido para essa versão da PELK (compatível com Conv.142/02)");
const QString MsgPeriodo =
    QStringLiteral("Período Invalido! Para declarações inferiores a 01/2007, utilizar o QUILMOR");
// Used both when the IE does not start with "19" and when the file has no register 10 at all.
const QString MsgSemInscricao = QStringLiteral("    Arquivo não poderá ser importado devido o ")
    + QLatin1Char('\r') + QStringLiteral("contribuinte não possui inscrição no ARDENA");
const QString MsgJaExisteSintegra =
    QStringLiteral("Declaração já exite na Base de Dados. Para importar novamente é necessário ")
    + QLatin1Char('\r') + QStringLiteral("excluir a declaração correspondente da Base de Dados");

const QString Rotulo10 = QStringLiteral("Dados do Contribuinte - Tipo 10");
const QString Rotulo50 = QStringLiteral("Dados de Notas de Fiscais - Tipo 50 ");
const QString Rotulo51 = QStringLiteral("Dados de Notas de Fiscais - Tipo 51 ");
const QString Rotulo53 = QStringLiteral("Dados de Notas de Fiscais - Tipo 53");
const QString Rotulo60 = QStringLiteral("Dados de ECF - Tipo 60");
const QString Rotulo61 = QStringLiteral("Notas Fiscais Emitidas em Talão - Tipo 61");
const QString Rotulo70 = QStringLiteral("Notas Fiscais de Transporte - Tipo 70");

// Every register that is read (10, 50, 51, 53, 60, 61, 70) must have exactly this many characters.
constexpr int Comprimento = 126;

// The register's label and the line number come first; the rollback notice follows after a '\r'
// line break.
QString msgFalha(const QString &rotulo, int linha)
{
    return QStringLiteral("Erro na Importação do Arquivo, no Registro (") + rotulo + QStringLiteral("), na linha ")
        + QString::number(linha) + QLatin1Char('\r') + QStringLiteral("Serão removidas as informações já importadas");
}

// Upper case one character at a time: a full case mapping (ß to SS) would move every field after it.
// A line without lower-case letters (nearly every line of these files) is shared, not copied.
QString maiusculas(const QString &t)
{
    // Copies only when a letter needs changing. Scanning "10abc", the first change is at index 2,
    // and each character from there on is upper-cased one by one, giving "10ABC". Because each
    // character is mapped on its own, the length never changes.
    QString r = t;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.unicode() < 0x80 ? (c >= QLatin1Char('a') && c <= QLatin1Char('z')) : c.toUpper() != c) {
            QChar *p = r.data();
            for (qsizetype j = i; j < r.size(); ++j)
                p[j] = p[j].toUpper();
            break;
        }
    }
    return r;
}

// Brazilian text with the four decimals of the amount (the record store reads it back exactly;
// Moeda::padrao() would round the ICMS of a total to cents).
QString textoQuatroDecimais(Moeda m)
{
    // Works in ten-thousandths: -12345 becomes "-1,2345" and 50 becomes "0,0050". The sign goes in
    // front and the fraction is zero-padded to four digits.
    const qint64 v = m.dezMilesimos();
    const qint64 a = v < 0 ? -v : v;
    return (v < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10000) + QLatin1Char(',')
        + QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
}

// A 60A total whose cash register is not known yet: its 60M line may come later in the file.
struct TotalPendente {
    // The line the total came from, so that a later refusal reports that line and not the last
    // line of the file.
    int linha = 0;
    QString serie, data, situacao;
    Moeda valor, icms;
};

class Sintegra {
public:
    // The header is written under the regime chosen for the import.
    Sintegra(QFile &arquivo, Regime regime, const Progresso &progresso)
        : m_arq(arquivo), m_progresso(progresso), m_regime(regime)
    {
    }
    // Lines are handled in file order; the pending 60A totals and the CFOP check run only in the
    // end step.
    Resultado executar();

private:
    void linha(const QString &texto);
    void exigirComprimento(const Campos &c, const QString &registro) const;
    void exigirDeclaracao(const QString &registro);
    void registro10(const Campos &c);
    void contribuinte(const Campos &c);
    void tipo50(const Campos &c);
    void tipo51(const Campos &c);
    void tipo53(const Campos &c);
    void tipo60(const Campos &c);
    void tipo61(const Campos &c);
    void tipo70(const Campos &c);
    void gravarTotal(const QString &numEcf, const TotalPendente &t);
    void totaisPendentes();
    QString cfopsInvalidos();
    QString serie(const Campos &c, int ini, int fim, const QString &campo) const;
    qint16 entradaOuSaida(qint64 cfop, const QString &emitente) const;
    Moeda valorBrando(const Campos &c, int ini, int fim, const QString &campo) const;
    void atualizar(const QString &sql, const QVariantList &valores, const QString &registro) const;
    Resultado recusado(const Recusa &recusa, int linha);

    QFile &m_arq;
    const Progresso &m_progresso;
    const Regime m_regime;
    int m_linha = 0;
    // The label of the register being read, shown in every failure message; totaisPendentes sets
    // it back to the 60 label.
    QString m_rotulo;
    bool m_aceito = false;        // register 10 has passed its checks
    bool m_temCabecalho = false;  // the declaration header row is written
    QString m_ie, m_periodo, m_tipo;
    ChaveDeclaracao m_chave;   // the same declaration, typed
    // The number of the last 50 line and the counter of clashes seen for it; tipo50 uses them to
    // rename repeated keys.
    QString m_notaAnterior;
    int m_contadorSerie = 0;
    // Filled by each 60M line. A 60A line finds its ECF number here, and one serial may never map
    // to two numbers.
    QHash<QString, QString> m_ecfPorSerie;   // 60M serial -> order number
    // Holds "number|date" for each 60M stored by this run, so a repeated day is caught without a
    // database query.
    QSet<QString> m_dias;                    // 60M order number + date already read
    // 60A totals whose serial had no 60M yet when they were read; totaisPendentes empties it at
    // the end of the file.
    std::vector<TotalPendente> m_pendentes;
    NotasVistas m_notasVistas;
};

// Uses the Campos size, which is the decoded line's length in characters.
void Sintegra::exigirComprimento(const Campos &c, const QString &registro) const
{
    if (c.tamanho() != Comprimento)
        recusar(QStringLiteral("registro %1").arg(registro), QStringLiteral("comprimento %1 inválido").arg(c.tamanho()));
}

// Documents belong to the declaration register 10 names: the header must be in the database
// before any of them.
void Sintegra::exigirDeclaracao(const QString &registro)
{
    // Runs once, on the first document after register 10, and sets m_temCabecalho; later documents
    // return here at once.
    if (m_temCabecalho)
        return;
    QString estado = QStringLiteral("0");
    if (!m_chave.valida() || !ModPelk::GravarDeclaracao(m_chave, m_regime, estado))
        recusar(QStringLiteral("registro %1").arg(registro), QStringLiteral("cabeçalho da declaração não gravado"));
    m_temCabecalho = true;
}

// The checks run in this order: repeat, length, structure code, CNPJ, start date and period,
// purpose, the "19" prefix, and the IE check digit. Only after all of them is the taxpayer
// registered and the existing declaration looked up. m_aceito is set last, so a refused register
// 10 leaves later documents passed over.
void Sintegra::registro10(const Campos &c)
{
    // One file, one declaration: a second register 10 would send later lines to another key.
    if (m_aceito)
        recusar(QStringLiteral("registro 10"), QStringLiteral("repetido"));
    exigirComprimento(c, QStringLiteral("10"));
    // The structure code must be digits and at least 2; anything else is refused with
    // MsgEstrutura.
    const QString estrutura = c.texto(124, 124);
    if (!soDigitos(estrutura) || estrutura.toInt() < 2) {
        Recusa r{QStringLiteral("Código da estrutura"), MsgEstrutura};
        throw r;
    }
    // Checked only for being digits; the value is read again by contribuinte.
    c.digitos(3, 16, QStringLiteral("CNPJ"));   // a new taxpayer keeps it as read
    // Only ASCII digits are kept, so "19.123.456-7" in the field becomes "191234567".
    QString ie;
    for (const QChar ch : c.texto(17, 30))
        if (ch.isDigit() && ch.unicode() < 128)
            ie += ch;
    c.data(108, QStringLiteral("Data inicial"));   // the period is its year and month
    // The first six characters of the start date; being fixed-width digits, they compare as text
    // in date order, so "200612" is refused and "200701" passes.
    const QString periodo = c.texto(108, 113);
    if (periodo < QLatin1String("200701"))
        recusar(QStringLiteral("Data inicial"), MsgPeriodo);
    const QString tipo = c.texto(126, 126);
    if (tipo != QLatin1String("1") && tipo != QLatin1String("2") && tipo != QLatin1String("3"))
        recusar(QStringLiteral("Finalidade"), QStringLiteral("código de finalidade inválido"));
    // Tested before the check digit, so an IE from outside the prefix gets MsgSemInscricao, not
    // the invalid-IE message.
    if (!ie.startsWith(QLatin1String("19")))
        recusar(QStringLiteral("IE"), MsgSemInscricao);
    // The system's own IE check: nine digits, the last the check digit of the eight before it.
    if (ie.size() != 9 || ModPelk::GenDV(ie.left(8), 9) != ie.at(8).digitValue())
        recusar(QStringLiteral("IE"), QStringLiteral("inscrição estadual inválida"));
    m_ie = ie;
    m_periodo = periodo;
    m_tipo = tipo;
    m_chave = ChaveDeclaracao::de(ie, periodo, tipo).value_or(ChaveDeclaracao{});
    // The taxpayer row is written before the existing declaration is looked up.
    contribuinte(c);
    // Thrown with jaExiste set, so recusado gives the message an exclamation icon.
    if (ModPelk::BuscarDeclaracao(m_chave, 2))
        throw Recusa{QStringLiteral("registro 10"), MsgJaExisteSintegra, true};
    m_aceito = true;
}

void Sintegra::contribuinte(const Campos &c)
{
    // An IE already registered returns here, and nothing from the line is written for the
    // taxpayer.
    PELK_Contribuinte contrib;
    if (contrib.Buscar(m_ie, 1))
        return;   // a taxpayer already registered keeps its own data
    contrib.setInscEstadual(m_ie);
    contrib.setCnpj(c.texto(3, 16, QStringLiteral("CNPJ")));
    contrib.setNome(c.texto(31, 65, QStringLiteral("Nome")));
    contrib.setDDD_Fone(c.texto(98, 101, QStringLiteral("Fax")));
    contrib.setNumFone(c.texto(102, 107, QStringLiteral("Fax")));
    contrib.setDDD_Fax(c.texto(98, 101, QStringLiteral("Fax")));
    contrib.setNumFax(c.texto(102, 107, QStringLiteral("Fax")));
    contrib.setEmail(QString());
    contrib.setTipo_Contrib(0);
    contrib.setUsuarioECF(true);
    contrib.setPrest_Serv(false);
    contrib.setUsuario_KOMR(0);
    contrib.setFecopEspecial(false);
    contrib.setCNAE(QString());
    if (!contrib.Incluir_Dados())
        recusar(QStringLiteral("registro 10"), QStringLiteral("contribuinte não gravado"));
}

// A blank field becomes "U"; tipo51 and tipo53 use the same rule, so their keys match the series
// stored by tipo50.
QString Sintegra::serie(const Campos &c, int ini, int fim, const QString &campo) const
{
    const QString s = c.texto(ini, fim, campo).trimmed();
    return s.isEmpty() ? QStringLiteral("U") : s;
}

// The first digit of a non-zero CFOP decides: 5102 gives 2 (exit) and 1102 gives 1 (entry). For
// CFOP 0, emitter "P" gives 2 and any other emitter gives 1.
qint16 Sintegra::entradaOuSaida(qint64 cfop, const QString &emitente) const
{
    if (cfop != 0)
        return QString::number(cfop).at(0).digitValue() > 3 ? 2 : 1;
    return emitente == QLatin1String("P") ? 2 : 1;
}

// Only a failed command refuses the line: an UPDATE that matches no row passes, so a 51 or 53 line
// without its invoice changes nothing.
void Sintegra::atualizar(const QString &sql, const QVariantList &valores, const QString &registro) const
{
    const ModPelk::ResultadoComando r = ModPelk::ExecutarComando(sql, valores);
    if (!r.ok)
        recusar(QStringLiteral("registro %1").arg(registro), QStringLiteral("não gravado: %1").arg(r.erro));
}

// The entry date is set to the issue date, and the sub-series is empty, as the UPDATEs of 51 and
// 53 expect. The emitter must be "P" or "T".
void Sintegra::tipo50(const Campos &c)
{
    const QString numTexto = c.digitos(46, 51, QStringLiteral("Num_Nota"));
    PELK_Notas_Fiscais n;
    chaveEm(n, m_chave);
    n.setCNPJRemetDest(c.digitos(3, 16, QStringLiteral("CNPJRemetDest")));
    const QString data = c.data(31, QStringLiteral("DataNota"));
    n.setDataNota(data);
    n.setDataEntrada(data);
    n.setUFRemetDest(c.texto(39, 40, QStringLiteral("UFRemetDest")));
    n.setModelo(serie(c, 41, 42, QStringLiteral("Modelo")));
    n.setSerie(serie(c, 43, 45, QStringLiteral("Serie")));
    n.setSubSerie(QString());
    // The number was checked to be digits, so this conversion keeps its value.
    n.setNum_Nota(qint32(numTexto.toLongLong()));
    const qint64 cfop = c.numero(52, 55, QStringLiteral("CFOP"));
    n.setCFOP(qint32(cfop));
    const QString emitente = c.texto(56, 56);
    if (emitente != QLatin1String("P") && emitente != QLatin1String("T"))
        recusar(QStringLiteral("Emitente"), QStringLiteral("valor inválido"));
    n.setTipoNota(entradaOuSaida(cfop, emitente));
    n.setVal_Tot_Nota(c.valor(57, 69, QStringLiteral("Val_Tot_Nota")));
    n.setVal_Base_Calculo(c.valor(70, 82, QStringLiteral("Val_Base_Calculo")));
    n.setVal_ICMS_Calc(c.valor(83, 95, QStringLiteral("Val_ICMS_Calc")));
    n.setVal_Isentas(c.valor(96, 108, QStringLiteral("Val_Isentas")));
    n.setVal_Outras(c.valor(109, 121, QStringLiteral("Val_Outras")));
    n.setVal_aliquota(c.valor(122, 125, QStringLiteral("Val_aliquota")));
    n.setVal_Tot_Merc(Moeda());
    // The line is exactly 126 characters long, so this is always one character, and it must be one
    // of N, S, E, X, 2, 4 or a blank. S, X and 2 store "1" (cancelled); the others store "0".
    const QString situacao = c.texto(126, 126);
    if (!QStringLiteral("NSEX24 ").contains(situacao))
        recusar(QStringLiteral("Cancelada"), QStringLiteral("situação inválida"));
    n.setCancelada(situacao == QLatin1String("S") || situacao == QLatin1String("X") || situacao == QLatin1String("2")
                       ? QStringLiteral("1") : QStringLiteral("0"));

    // The rates of one invoice come as several lines: a repeated key keeps the series followed by
    // how many times the number has come in a row.
    if (numTexto != m_notaAnterior) {
        m_notaAnterior = numTexto;
        m_contadorSerie = 1;
    }
    // The counter is set to 1 on a new number and goes up only when the key is found already
    // stored. For example, the second rate line of invoice 10 in series "U" clashes and is saved
    // as "U2", and a third clash gives "U3".
    if (m_notasVistas.talvez(n) && n.Buscar(1)) {
        ++m_contadorSerie;
        n.setSerie(n.Serie().trimmed() + QString::number(m_contadorSerie));
    }
    if (!n.Incluir_Dados())
        recusar(QStringLiteral("registro 50"), QStringLiteral("nota fiscal não gravada"));
    m_notasVistas.marcar(n);
}

void Sintegra::tipo51(const Campos &c)
{
    // Adds IPI amounts to the invoice written by a 50 line with the same number, CFOP, issue date
    // and series.
    const QString data = dataIso(c.data(31, QStringLiteral("DataNota")));
    const QString serieNota = serie(c, 41, 43, QStringLiteral("Serie"));
    const qint64 num = c.numero(44, 49, QStringLiteral("Num_Nota"));
    const qint64 cfop = c.numero(50, 53, QStringLiteral("CFOP"));
    const Moeda ipi = c.valor(67, 79, QStringLiteral("Val_Ipi_pago"));
    const Moeda isentos = c.valor(80, 92, QStringLiteral("Val_IPI_Isentos"));
    const Moeda outros = c.valor(93, 105, QStringLiteral("Val_IPI_Outros"));
    // m_periodo and m_tipo are bound as text here, unlike the IE, which is bound as a number.
    atualizar(QStringLiteral("UPDATE PELK_NOTAS_FISCAIS SET VAL_IPI = ?, VAL_IPI_ISENTOS = ?, VAL_IPI_OUTROS = ?"
                             " WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ? AND NUM_NOTA = ? AND CFOP = ?"
                             " AND DATAEMISSAO = ? AND SERIE = ? AND SUB_SERIE = ''"),
              {ipi.paraDouble(), isentos.paraDouble(), outros.paraDouble(), m_ie.toLongLong(), m_periodo, m_tipo,
               num, cfop, data, serieNota},
              QStringLiteral("51"));
}

// Writes substitution and extra-charge amounts to an already stored invoice. Exits match without
// UF and CNPJ; entries also need both to match.
void Sintegra::tipo53(const Campos &c)
{
    const QString cnpj = c.digitos(3, 16, QStringLiteral("CNPJRemetDest"));
    const QString uf = c.texto(39, 40, QStringLiteral("UFRemetDest")).trimmed();
    const QString modelo = serie(c, 41, 42, QStringLiteral("Modelo"));
    const QString serieNota = serie(c, 43, 45, QStringLiteral("Serie"));
    const qint64 num = c.numero(46, 51, QStringLiteral("Num_Nota"));
    const qint64 cfop = c.numero(52, 55, QStringLiteral("CFOP"));
    const QString emitente = c.texto(56, 56);
    if (emitente != QLatin1String("P") && emitente != QLatin1String("T"))
        recusar(QStringLiteral("Emitente"), QStringLiteral("valor inválido"));
    const qint16 tipo = entradaOuSaida(cfop, emitente);
    const Moeda base = c.valor(57, 69, QStringLiteral("Val_Base_Subst"));
    const Moeda icms = c.valor(70, 82, QStringLiteral("Val_ICMS_Subst"));
    const Moeda despesas = c.valor(83, 95, QStringLiteral("Val_Desp_Acessorias"));
    // Any non-blank character at byte 97 marks advance payment; on an entry this skips the line.
    const bool antecipacao = !c.texto(97, 97).trimmed().isEmpty();
    if (tipo == 1 && antecipacao)
        return;   // tax paid in advance on an entry is not this invoice's substitution
    QString sql = QStringLiteral("UPDATE PELK_NOTAS_FISCAIS SET VAL_BASE_SUBST = ?, VAL_ICMS_SUBST = ?,"
                                 " VAL_DESP_ACESSORIAS = ? WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?"
                                 " AND TIPO = ? AND NUM_NOTA = ? AND CFOP = ? AND MODELO = ? AND SERIE = ?"
                                 " AND SUB_SERIE = ''");
    QVariantList v = {base.paraDouble(), icms.paraDouble(), despesas.paraDouble(), m_ie.toLongLong(), m_periodo,
                      m_tipo, QString::number(tipo), num, cfop, modelo, serieNota};
    // TIPO is bound as "1" or "2". Only entries add the partner's UF and CNPJ to the match.
    if (tipo == 1) {
        sql += QStringLiteral(" AND UF_REMET_DEST = ? AND CNPJ_REMET_DEST = ?");
        v << uf.left(2) << cnpj;
    }
    atualizar(sql, v, QStringLiteral("53"));
}

// The tax situation of a total: the known codes, ISS as PREF, or a rate from 1 % to 30 % written as
// a number (leading zeros kept); anything else refuses the line.
QString situacaoTotal(const QString &lido)
{
    // ISS becomes PREF before any other check. Digits are accepted from 100 to 3000, leading zeros
    // kept, so "0700" and "1700" both pass unchanged.
    const QString s = lido.trimmed();
    if (s == QLatin1String("ISS"))
        return QStringLiteral("PREF");
    static const QStringList letras = {"F", "I", "N", "CANC", "DESC", "PREF"};
    if (letras.contains(s))
        return s;
    if (soDigitos(s) && s.toInt() >= 100 && s.toInt() <= 3000)
        return s;
    recusar(QStringLiteral("Situacao"), QStringLiteral("situação tributária inválida"));
}

void Sintegra::tipo60(const Campos &c)
{
    // M and A are the only 60 sub-types read; any other returns without writing.
    const QString subtipo = c.texto(3, 3);
    if (subtipo == QLatin1String("M")) {
        PELK_ECF e;
        chaveEm(e, m_chave);
        const QString data = c.data(4, QStringLiteral("DataEmissao"));
        const QString serieEcf = c.texto(12, 31, QStringLiteral("NumSerie"));
        if (serieEcf.trimmed().isEmpty())
            recusar(QStringLiteral("NumSerie"), QStringLiteral("vazio"));
        const QString numEcf = c.digitos(32, 34, QStringLiteral("NumECF"));
        e.setDataEmissao(data);
        e.setNumSerie(serieEcf);
        e.setNumECF(numEcf);
        e.setModeloDoc(c.texto(35, 36, QStringLiteral("ModeloDoc")));
        e.setCOO_Inicio(c.digitos(37, 42, QStringLiteral("COO_Inicio")));
        e.setCOO_Final(c.digitos(43, 48, QStringLiteral("COO_Final")));
        e.setNumCRZ(c.digitos(49, 54, QStringLiteral("NumCRZ")));
        // The initial total is derived: GT 1.500,00 with gross sales of 200,00 gives GTInicial
        // 1.300,00. The day's ICMS starts at "0", and gravarTotal adds to it.
        const Moeda venda = c.valor(58, 73, QStringLiteral("VendaBruta"));
        const Moeda gt = c.valor(74, 89, QStringLiteral("GTFinal"));
        e.setVendaBruta(venda.padrao());
        e.setGTFinal(gt.padrao());
        e.setGTInicial((gt - venda).padrao());
        e.setICMSSaldo(QStringLiteral("0"));
        // A serial is one machine: its totals find their day through it, wherever they stand.
        const auto conhecido = m_ecfPorSerie.constFind(serieEcf);
        // A serial first seen with one ECF number refuses a later 60M that gives it another
        // number.
        if (conhecido != m_ecfPorSerie.constEnd() && *conhecido != numEcf)
            recusar(QStringLiteral("NumECF"), QStringLiteral("outro número para a mesma série"));
        // Two readings of one day would make the day's rows depend on which came last.
        if (m_dias.contains(numEcf + QLatin1Char('|') + data)
            || e.Buscar(m_chave, numEcf, serieEcf, data, 1))
            recusar(QStringLiteral("registro 60M"), QStringLiteral("leitura repetida"));
        if (!e.Incluir_Dados())
            recusar(QStringLiteral("registro 60M"), QStringLiteral("leitura não gravada"));
        // Both maps are filled only after a successful insert, so a refused reading adds no day
        // and no serial.
        m_dias.insert(numEcf + QLatin1Char('|') + data);
        m_ecfPorSerie.insert(serieEcf, numEcf);
        return;
    }
    // Passed over, whether or not register 10 was accepted.
    if (subtipo != QLatin1String("A"))
        return;   // 60D, 60I and 60R are not kept
    TotalPendente t;
    t.linha = m_linha;
    t.data = c.data(4, QStringLiteral("DataEmissao"));
    t.serie = c.texto(12, 31, QStringLiteral("NumSerie"));
    // The tax situation is checked as soon as the line is read, even when the total has to wait
    // for its 60M.
    t.situacao = situacaoTotal(c.texto(32, 35));
    t.valor = c.valor(36, 47, QStringLiteral("ValAcum"));
    if (soDigitos(t.situacao)) {
        // Amount in cents times the rate in hundredths of a percent, in integers: exact for the
        // whole-percent rates; a fractional rate rounds at the fourth decimal, as every amount does.
        const qint64 produto = t.valor.centavos() * t.situacao.toLongLong();
        // For example, 100,00 (10000 cents) at "1700" gives 17,000,000; (17,000,000+50)/100 =
        // 170000 ten-thousandths, i.e. 17,0000. One cent at "1750" gives 1800/100 = 18, i.e.
        // 0,0018 for 0,00175. Non-numeric situations leave the ICMS at zero.
        t.icms = Moeda::deDezMilesimos((produto + 50) / 100);
    }
    // A total whose serial is already known is stored at once; otherwise it waits for the end of
    // the file.
    const auto numEcf = m_ecfPorSerie.constFind(t.serie);
    if (numEcf == m_ecfPorSerie.constEnd())
        m_pendentes.push_back(t);
    else
        gravarTotal(*numEcf, t);
}

// Writes the situation row with both amounts in four decimals. A positive ICMS is also added to
// the day's ICMSACUM (a null counts as 0), so several totals for one day add up.
void Sintegra::gravarTotal(const QString &numEcf, const TotalPendente &t)
{
    PELK_ECF e;
    chaveEm(e, m_chave);
    e.setNumECF(numEcf);
    e.setNumSerie(t.serie);
    e.setDataEmissao(t.data);
    e.setSituacao(t.situacao);
    e.setValAcum(textoQuatroDecimais(t.valor));
    e.setSaldo(textoQuatroDecimais(t.icms));
    if (!e.Gravar_Situacao_Tributaria())
        recusar(QStringLiteral("registro 60A"), QStringLiteral("situação tributária não gravada"));
    // Zero or negative ICMS leaves the day's ICMSACUM unchanged.
    if (t.icms > Moeda())
        atualizar(QStringLiteral("UPDATE PELK_ECF SET ICMSACUM = COALESCE(ICMSACUM, 0) + ? WHERE IE = ?"
                                 " AND PERIODO = ? AND TIPO = ? AND NUMECF = ? AND DATAEMISSAO = ?"),
                  {t.icms.paraDouble(), m_ie.toLongLong(), m_periodo, m_tipo, numEcf.toLongLong(), dataIso(t.data)},
                  QStringLiteral("60A"));
}

// Totals read before their 60M line: stored now, each refused at its own line if no 60M names it.
void Sintegra::totaisPendentes()
{
    // m_linha and m_rotulo are set to each total's own line and label, so a refusal reports where
    // the 60A stood. executar's end step restores the line count afterwards.
    for (const TotalPendente &t : m_pendentes) {
        m_linha = t.linha;
        m_rotulo = Rotulo60;
        const auto numEcf = m_ecfPorSerie.constFind(t.serie);
        if (numEcf == m_ecfPorSerie.constEnd())
            recusar(QStringLiteral("NumSerie"), QStringLiteral("sem registro 60M do equipamento"));
        gravarTotal(*numEcf, t);
    }
    m_pendentes.clear();
}

void Sintegra::tipo61(const Campos &c)
{
    PELK_SerieD s;
    chaveEm(s, m_chave);
    s.setDataEmissao(c.data(31, QStringLiteral("DataEmissao")));
    s.setModelo(c.texto(39, 40, QStringLiteral("Modelo")));
    s.setSerie(c.texto(41, 43, QStringLiteral("Serie")).trimmed());
    s.setSubSerie(c.texto(44, 45, QStringLiteral("SubSerie")).trimmed());
    s.setNumInicio(c.digitos(46, 51, QStringLiteral("NumInicio")));
    s.setNumFim(c.digitos(52, 57, QStringLiteral("NumFim")));
    s.setValContabil(c.valor(58, 70, QStringLiteral("ValContabil")));
    s.setValBaseCalculo(c.valor(71, 83, QStringLiteral("ValBaseCalculo")));
    s.setValICMSRetido(c.valor(84, 95, QStringLiteral("ValICMSRetido")));
    s.setValIsentas(c.valor(96, 108, QStringLiteral("ValIsentas")));
    s.setValOutras(c.valor(109, 121, QStringLiteral("ValOutras")));
    s.setValAliquota(c.valor(122, 125, QStringLiteral("ValAliquota")));
    s.setCancelada(0);
    // Unlike the T record of the declaration file, an existing key here is updated with the new
    // values instead of refused.
    const bool existe = s.Buscar(m_chave, s.Modelo(), s.Serie(), s.SubSerie(), s.DataEmissao(), s.NumInicio(),
                                 s.NumFim(), 1);
    const bool ok = existe ? s.Alterar_Dados(m_chave, s.Modelo(), s.Serie(), s.SubSerie(), s.DataEmissao(),
                                             s.NumInicio(), s.NumFim())
                           : s.Incluir_Dados();
    if (!ok)
        recusar(QStringLiteral("registro 61"), QStringLiteral("série D não gravada"));
}

// Register 70's amounts: digits, or a field of blanks for zero.
Moeda Sintegra::valorBrando(const Campos &c, int ini, int fim, const QString &campo) const
{
    // A field that is all blanks gives zero; any other content must be a valid amount.
    if (c.texto(ini, fim).trimmed().isEmpty())
        return Moeda();
    return c.valor(ini, fim, campo);
}

// Reads the line as written, not upper-cased (see linha). An existing key is updated rather than
// refused.
void Sintegra::tipo70(const Campos &c)
{
    PELK_Notas_Transporte t;
    chaveEm(t, m_chave);
    t.setCNPJRemetDest(c.digitos(3, 16, QStringLiteral("CNPJRemetDest")));
    t.setDataNota(c.data(31, QStringLiteral("DataNota")));
    t.setUFRemetDest(c.texto(39, 40, QStringLiteral("UFRemetDest")));
    const QString modelo = c.texto(41, 42, QStringLiteral("Modelo"));
    if (modelo.trimmed().isEmpty())
        recusar(QStringLiteral("Modelo"), QStringLiteral("vazio"));
    t.setModelo(modelo);
    const QString serieNota = c.texto(43, 43, QStringLiteral("Serie")).trimmed();
    // A blank one-character series is stored as "0", not "U" as in the 50-type registers.
    t.setSerie(serieNota.isEmpty() ? QStringLiteral("0") : serieNota);
    t.setSubSerie(c.texto(44, 45, QStringLiteral("SubSerie")));
    t.setNum_Nota(qint32(c.numero(46, 51, QStringLiteral("Num_Nota"))));
    const qint64 cfop = c.numero(52, 55, QStringLiteral("CFOP"));
    t.setCFOP(qint32(cfop));
    t.setVal_Tot_Nota(valorBrando(c, 56, 68, QStringLiteral("Val_Tot_Nota")));
    t.setVal_Base_Calculo(valorBrando(c, 69, 82, QStringLiteral("Val_Base_Calculo")));
    t.setVal_ICMS_Calc(valorBrando(c, 83, 96, QStringLiteral("Val_ICMS_Calc")));
    t.setVal_Isentas(valorBrando(c, 97, 110, QStringLiteral("Val_Isentas")));
    t.setVal_Outras(valorBrando(c, 111, 124, QStringLiteral("Val_Outras")));
    const QString frete = c.texto(125, 125);
    // A blank freight code is stored as 2; only 0, 1 and 2 are accepted otherwise.
    if (frete == QLatin1String(" "))
        t.setFrete(2);
    else if (frete == QLatin1String("0") || frete == QLatin1String("1") || frete == QLatin1String("2"))
        t.setFrete(qint16(frete.toInt()));
    else
        recusar(QStringLiteral("Frete"), QStringLiteral("valor inválido"));
    const QString situacao = c.texto(126, 126);
    t.setCancelada(situacao == QLatin1String("S") || situacao == QLatin1String("X") ? 1 : 0);
    // Here CFOP 0 gives first digit 0 and so operation 2. Digits 1 to 3 give 1 and any higher
    // digit gives 2.
    const int primeiro = cfop == 0 ? 0 : QString::number(cfop).at(0).digitValue();
    t.setTipoOperacao(primeiro >= 1 && primeiro <= 3 ? 1 : 2);
    const bool existe = t.Buscar(m_chave, t.Num_Nota(), t.Modelo(), t.Serie(), t.SubSerie(), t.UFRemetDest(),
                                 t.CNPJRemetDest(), 1);
    const bool ok = existe ? t.Alterar_Dados(m_chave, t.Num_Nota(), t.Modelo(), t.Serie(), t.SubSerie(),
                                             t.UFRemetDest(), t.CNPJRemetDest())
                           : t.Incluir_Dados();
    if (!ok)
        recusar(QStringLiteral("registro 70"), QStringLiteral("nota de transporte não gravada"));
}

// Register 10 is read whenever it appears. Documents are read only after an accepted register 10,
// each after its length check and the header write.
void Sintegra::linha(const QString &lida)
{
    const QString tipo = lida.left(2);
    // The upper-cased copy is passed to every reader but tipo70.
    const QString maius = maiusculas(lida);
    if (tipo == QLatin1String("10")) {
        m_rotulo = Rotulo10;
        registro10(Campos(maius));
        return;
    }
    struct Despacho { const char *tipo; const QString *rotulo; void (Sintegra::*ler)(const Campos &); };
    // Each register type carries its label, which is set before any check so that a refusal names
    // the right register.
    static const Despacho tabela[] = {
        {"50", &Rotulo50, &Sintegra::tipo50}, {"51", &Rotulo51, &Sintegra::tipo51},
        {"53", &Rotulo53, &Sintegra::tipo53}, {"60", &Rotulo60, &Sintegra::tipo60},
        {"61", &Rotulo61, &Sintegra::tipo61}, {"70", &Rotulo70, &Sintegra::tipo70},
    };
    for (const Despacho &d : tabela) {
        if (tipo != QLatin1String(d.tipo))
            continue;
        m_rotulo = *d.rotulo;
        // Checked after the label is set but before the register 10 check, so 61R lines are passed
        // over in any position.
        if (lida.startsWith(QLatin1String("61R")))
            return;   // the monthly item summary is not kept
        // Documents before register 10 belong to no declaration yet: passed over, and a file
        // that never gets one ends with the taxpayer's missing registration.
        if (!m_aceito)
            return;
        // Register 70 keeps the line's own case; the other readers get the upper-cased copy.
        const Campos c(tipo == QLatin1String("70") ? lida : maius);
        exigirComprimento(c, tipo);
        exigirDeclaracao(tipo);
        (this->*d.ler)(c);
        return;
    }
    // Every other register (11, 54, 75, 90, …) is not kept; it still counts as a line.
}

// Looks at every invoice of this declaration at once, after all the lines have been read. Non-zero
// CFOPs that are missing from PELK_CFOP are listed once each, in the order the query returns them;
// an empty text means none.
QString Sintegra::cfopsInvalidos()
{
    QSqlQuery q(ModPelk::cnnBanco.db());
    q.prepare(QStringLiteral("SELECT CFOP FROM PELK_NOTAS_FISCAIS WHERE IE = ? AND PERIODO = ? AND TIPO_DECLARACAO = ?"
                             " AND CFOP <> 0 AND CFOP NOT IN (SELECT CAST(CODIGO AS INTEGER) FROM PELK_CFOP)"));
    q.addBindValue(m_ie.toLongLong());
    q.addBindValue(m_periodo);
    q.addBindValue(m_tipo);
    if (!q.exec())
        recusar(QStringLiteral("CFOP"), QStringLiteral("verificação falhou: %1").arg(q.lastError().text()));
    QStringList lista;
    while (q.next()) {
        const QString cfop = q.value(0).toString();
        if (!lista.contains(cfop))
            lista << cfop;
    }
    // An error that comes up while stepping through rows also refuses the file, not only a failed
    // exec.
    if (q.lastError().isValid())
        recusar(QStringLiteral("CFOP"), QStringLiteral("verificação falhou: %1").arg(q.lastError().text()));
    return lista.isEmpty() ? QString() : QStringLiteral("Existem CFOPs inválidos: ") + lista.join(QStringLiteral(", "));
}

// Builds a FalhaLinha result for the line that raised the Recusa. An existing declaration gets the
// exclamation icon. A refused period puts its own message ahead of the usual failure text.
Resultado Sintegra::recusado(const Recusa &recusa, int linha)
{
    Resultado r;
    r.fim = FimImportacao::FalhaLinha;
    r.linha = linha;
    r.campo = recusa.campo;
    // The structure code and an existing declaration end the import with their own message only.
    if (recusa.jaExiste || recusa.motivo == MsgEstrutura || recusa.motivo == MsgSemInscricao)
        r.mensagem = recusa.motivo;
    // An existing declaration is a warning: nothing is wrong with the file.
    if (recusa.jaExiste)
        r.icone = Icone::Exclamacao;
    else if (recusa.motivo == MsgPeriodo)
        r.mensagem = MsgPeriodo + QLatin1Char('\r') + msgFalha(m_rotulo, linha);
    else
        r.mensagem = msgFalha(m_rotulo, linha) + QLatin1Char('\r')
            + QStringLiteral("Campo %1: %2").arg(recusa.campo, recusa.motivo);
    return r;
}

Resultado Sintegra::executar()
{
    EtapasImportacao etapas;
    // Each raw line is decoded to text before linha reads it.
    etapas.linha = [this](const QByteArray &b) { linha(decodificar(b)); };
    etapas.recusada = [this](const Recusa &recusa) { return recusado(recusa, m_linha); };
    etapas.aoFim = [this]() -> std::optional<Resultado> {
        // totaisPendentes moves m_linha to each pending total's line, so the count of lines read
        // is saved here and put back afterwards.
        const int linhas = m_linha;
        totaisPendentes();
        m_linha = linhas;
        Resultado r;
        r.fim = FimImportacao::FalhaLinha;
        r.linha = m_linha;
        // No register 10 was accepted, so nothing was written; the file is refused with
        // MsgSemInscricao, numbered at its last line.
        if (!m_aceito) {
            r.campo = QStringLiteral("registro 10");
            r.mensagem = MsgSemInscricao;
            return r;
        }
        // Runs only after the pending totals are stored, and fails the import when any CFOP is
        // unknown.
        const QString invalidos = cfopsInvalidos();
        if (invalidos.isEmpty())
            return std::nullopt;
        r.campo = QStringLiteral("CFOP");
        r.mensagem = invalidos + QLatin1Char('\r') + msgFalha(m_rotulo, m_linha);
        return r;
    };
    Resultado r = percorrerArquivo(m_arq, m_progresso, m_linha, etapas);
    // On success, the result carries the count of lines read.
    if (r.ok())
        r.linha = m_linha;
    return r;
}

}  // namespace

// The file is opened before the regime is checked, so an unusable file is reported even when no
// regime was chosen.
Resultado importarArquivoSintegra(const QString &caminho, const QString &regime, const Progresso &progresso)
{
    QFile arquivo(caminho);
    if (std::optional<Resultado> fim = abrirArquivo(arquivo, textosArquivo()))
        return *fim;
    // Only the first character of the chosen text is passed to regimeDe.
    const auto regimeEscolhido = regimeDe(regime.left(1));
    if (!regimeEscolhido) {
        // No fim is set, so the result keeps its default, Erro, and the dialog shows MsgRegime.
        Resultado r;
        r.campo = QStringLiteral("regime");
        r.mensagem = MsgRegime;
        return r;
    }
    // The header takes the regime chosen; the context's (an open declaration form's) is not touched.
    Sintegra importacao(arquivo, *regimeEscolhido, progresso);
    return importacao.executar();
}

}  // namespace pelk::importacao
