/*
 * Reads a declaration file of the program's own fixed-width layout, one record per line, into a
 * new declaration and its documents. importarArquivoDeclaracao opens the file and hands it to an
 * Importacao. Importacao::executar gives percorrerArquivo three steps. The linha step routes each
 * line by its first letter. The recusada step turns a Recusa raised while reading a line into a
 * FalhaLinha result. The aoFim step fails the run if the file lacked its A or S record. Records
 * must come in order: A (the header) first, then S (the taxpayer, which also writes the
 * declaration header row), then any document records; each record is checked for its length before
 * its fields are read.
 */
#include "ImportacaoDeclaracao.h"
#include "PercursoArquivo.h"
#include "LeituraCampos.h"
#include "NotasVistas.h"

#include <QHash>

#include "ChaveDeclaracao.h"
#include "CodigoPagina.h"
#include "Documento.h"
#include "ModPelk.h"
#include "Moeda.h"
#include "PELK_Contribuinte.h"
#include "PELK_ECF.h"
#include "PELK_Item.h"
#include "PELK_Notas_Fiscais.h"
#include "PELK_Notas_Transporte.h"
#include "PELK_SerieD.h"
#include "PELK_Servicos.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <exception>
#include <memory>

namespace pelk::importacao {

using namespace leitura;

namespace {

// Kept apart from the line's failure text: the recusada step shows it in an exclamation box of its
// own, ahead of the failure message.
const QString MsgJaExiste = QStringLiteral("Declaração já exite na Base de Dados, não pode ser Importada");

// The '\r' splits the box's text into two lines: the failing line's number first, then the
// rollback notice.
QString msgFalhaLinha(int linha)
{
    return QStringLiteral("Erro na Importação do Arquivo, linha ") + QString::number(linha) + QLatin1Char('\r')
        + QStringLiteral("Serão removidas as informações já importadas");
}

// The state of one run: everything here starts afresh for each file.
class Importacao {
public:
    // Holds references only, so the file and the progress callback must outlive the Importacao;
    // importarArquivoDeclaracao keeps both alive for the whole run.
    Importacao(QFile &arquivo, const Progresso &progresso) : m_arq(arquivo), m_progresso(progresso) {}
    Resultado executar();

private:
    void linha(const QByteArray &bytes);
    void exigirComprimento(const QByteArray &b, std::initializer_list<int> aceitos) const;
    void exigirDeclaracao(char letra) const;
    void cabecalho(const Campos &c);
    void contribuinte(const Campos &c, int comprimento);
    void notaFiscal(const Campos &c);
    void notaTransporte(const Campos &c);
    void serieD(const Campos &c);
    void servico(const Campos &c);
    void ecfDia(const Campos &c);
    void ecfSituacao(const Campos &c);
    void item(const Campos &c);
    void anexoSerieD(const Campos &c);
    void anexoEcf(const Campos &c);

    QFile &m_arq;
    const Progresso &m_progresso;
    // Passed by reference to percorrerArquivo; the recusada and aoFim steps report whatever number
    // it holds when they run.
    int m_linha = 0;
    // Read from the A record; a T record's length and its cancelled flag depend on whether this is
    // 129 or higher.
    int m_versao = 0;
    // These two flags enforce the record order: A sets the first, S the second, and
    // exigirDeclaracao needs both before any document.
    bool m_temCabecalho = false;
    bool m_temContribuinte = false;
    // Text copies of the A record's key, bound directly into the annex INSERTs, which take them as
    // numbers.
    QString m_ie, m_periodo, m_tipo;
    ChaveDeclaracao m_chave;   // the same declaration, typed
    QHash<qint64, bool> m_cfops;   // CFOPs of this file already looked up: known or not
    // The number of the last N line and how many N lines in a row have carried it; used to rename
    // repeated invoices.
    qint64 m_ultimaNota = 0;
    int m_sequenciaNota = 0;
    // Remembers the invoices already inserted, so the database lookup for a repeated key can be
    // skipped when talvez rules it out.
    NotasVistas m_notasVistas;
};

// Raises a Recusa unless the line's byte size equals one of the accepted lengths. The message
// names the record by its first byte, e.g. "registro N" with "comprimento 250 inválido".
void Importacao::exigirComprimento(const QByteArray &b, std::initializer_list<int> aceitos) const
{
    for (int n : aceitos)
        if (b.size() == n)
            return;
    recusar(QStringLiteral("registro %1").arg(QLatin1Char(b.at(0))),
            QStringLiteral("comprimento %1 inválido").arg(b.size()));
}

// Document records belong to the declaration this run created: none may come before A and S.
void Importacao::exigirDeclaracao(char letra) const
{
    // Checked before the record's own length, so a document line placed ahead of A is reported as
    // a missing A rather than as a bad length.
    if (!m_temCabecalho)
        recusar(QStringLiteral("registro A"), QStringLiteral("ausente antes do registro %1").arg(QLatin1Char(letra)));
    if (!m_temContribuinte)
        recusar(QStringLiteral("registro S"), QStringLiteral("ausente antes do registro %1").arg(QLatin1Char(letra)));
}

// A second A would change the key for every later line, so it is refused. The IE, the period and
// the type are each checked before any of them is stored.
void Importacao::cabecalho(const Campos &c)
{
    if (m_temCabecalho)
        recusar(QStringLiteral("registro A"), QStringLiteral("repetido"));
    m_versao = int(c.numero(2, 5, QStringLiteral("versão")));
    const QString ie = c.digitos(14, 22, QStringLiteral("IE"));
    // The ninth digit must equal GenDV of the first eight; e.g. for IE "12345678d" the digit d is
    // compared with GenDV("12345678", 9).
    if (ModPelk::GenDV(ie.left(8), 9) != ie.at(8).digitValue())
        recusar(QStringLiteral("IE"), QStringLiteral("dígito verificador inválido"));
    const QString periodo = c.digitos(23, 28, QStringLiteral("período"));
    // Periodo::deChave decides which six-digit periods are valid; any that fails it refuses the
    // line.
    if (!Periodo::deChave(periodo))
        recusar(QStringLiteral("período"), QStringLiteral("período inválido"));
    const QString tipo = c.texto(29, 29, QStringLiteral("tipo"));
    if (tipo != QLatin1String("1") && tipo != QLatin1String("2") && tipo != QLatin1String("3"))
        recusar(QStringLiteral("tipo"), QStringLiteral("tipo de declaração inválido"));
    m_ie = ie;
    m_periodo = periodo;
    m_tipo = tipo;
    // A key that cannot be built becomes the default ChaveDeclaracao. contribuinte then refuses at
    // the S line, because m_chave.valida() fails there.
    m_chave = ChaveDeclaracao::de(ie, periodo, tipo).value_or(ChaveDeclaracao{});
    // Also published in ModPelk's shared file fields, where the rest of the program can read the
    // declaration being imported.
    ModPelk::strIEArquivo = ie;
    ModPelk::strPeriodoArquivo = periodo;
    ModPelk::strTipoArquivo = tipo;
    m_temCabecalho = true;
}

// The S record must follow its A record exactly once and repeat its IE and period. The taxpayer
// row is written, or kept if it already exists, before the declaration is looked up. Only then is
// the declaration header written in state "0".
void Importacao::contribuinte(const Campos &c, int comprimento)
{
    if (!m_temCabecalho)
        recusar(QStringLiteral("registro A"), QStringLiteral("ausente antes do registro S"));
    if (m_temContribuinte)
        recusar(QStringLiteral("registro S"), QStringLiteral("repetido"));
    const QString ie = c.digitos(2, 10, QStringLiteral("IE"));
    // The taxpayer and the declaration must be the same one: no rows under another IE.
    if (ie != m_ie)
        recusar(QStringLiteral("IE"), QStringLiteral("difere do registro A"));
    if (c.digitos(157, 162, QStringLiteral("período")) != m_periodo)
        recusar(QStringLiteral("período"), QStringLiteral("difere do registro A"));
    const QString regime = c.texto(153, 153, QStringLiteral("regime"));
    // The field is one character, so this text comparison accepts exactly the digits 1 to 7, and
    // regimeDe below gets one of them.
    if (regime < QLatin1String("1") || regime > QLatin1String("7"))
        recusar(QStringLiteral("regime"), QStringLiteral("regime inválido"));
    // "1" is yes and anything else no: the writer leaves a flag the taxpayer row lacks blank.
    const QString ecf = c.texto(154, 154, QStringLiteral("ECF"));
    const QString prestador = c.texto(155, 155, QStringLiteral("PRESTADOR"));
    // A blank incentive code is a row without one, which the program reads as 0.
    const qint64 komr = c.texto(156, 156, QStringLiteral("KOMR")) == QLatin1String(" ")
        ? 0
        : c.numero(156, 156, QStringLiteral("KOMR"));

    PELK_Contribuinte contrib;
    contrib.setInscEstadual(ie);
    contrib.setCnpj(c.texto(11, 24, QStringLiteral("CNPJ/CPF")));
    contrib.setNome(c.texto(25, 74, QStringLiteral("NOME")));
    contrib.setDDD_Fone(c.texto(75, 78, QStringLiteral("DDDFONE")));
    contrib.setNumFone(c.texto(79, 88, QStringLiteral("NUMFONE")));
    contrib.setDDD_Fax(c.texto(89, 92, QStringLiteral("DDDFAX")));
    contrib.setNumFax(c.texto(93, 102, QStringLiteral("NUMFAX")));
    contrib.setEmail(c.texto(103, 152, QStringLiteral("EMAIL")));
    contrib.setTipo_Contrib(qint16(regime.toInt()));
    contrib.setUsuarioECF(ecf == QLatin1String("1"));
    contrib.setPrest_Serv(prestador == QLatin1String("1"));
    contrib.setUsuario_KOMR(qint16(komr));
    // Only the 173-byte S record carries the CNAE; the 166-byte one gets an empty one.
    contrib.setCNAE(comprimento > 166 ? c.texto(163, 169, QStringLiteral("CNAE")).trimmed() : QString());
    contrib.setFecopEspecial(false);
    // The short-circuit means an IE already registered is not inserted again: the stored taxpayer
    // keeps its own data, and the fields set above are then unused.
    if (!contrib.Buscar(ie, 1) && !contrib.Incluir_Dados())
        recusar(QStringLiteral("registro S"), QStringLiteral("contribuinte não gravado"));

    // Raised directly rather than through recusar, so that jaExiste is true and executar adds the
    // "already exists" warning box.
    if (ModPelk::BuscarDeclaracao(m_chave, 2))
        throw Recusa{QStringLiteral("registro A"), QStringLiteral("declaração já existe"), true};
    // The header takes the file's regime; the context's (an open declaration form's) is not touched.
    QString estado = QStringLiteral("0");
    // The key is checked before GravarDeclaracao is called, so an A record whose key could not be
    // built never reaches the database.
    if (!m_chave.valida() || !ModPelk::GravarDeclaracao(m_chave, *regimeDe(regime), estado))
        recusar(QStringLiteral("registro S"), QStringLiteral("cabeçalho da declaração não gravado"));
    m_temContribuinte = true;
}

void Importacao::notaFiscal(const Campos &c)
{
    PELK_Notas_Fiscais n;
    chaveEm(n, m_chave);
    // Only 1 and 2 are accepted; the value is stored as the invoice's TipoNota.
    const qint64 tipoNota = c.numero(2, 2, QStringLiteral("TIPO"));
    if (tipoNota != 1 && tipoNota != 2)
        recusar(QStringLiteral("TIPO"), QStringLiteral("valor inválido"));
    n.setTipoNota(qint16(tipoNota));
    const qint64 num = c.numero(3, 9, QStringLiteral("NUM_NOTA"));
    n.setNum_Nota(qint32(num));
    n.setModelo(c.texto(10, 11, QStringLiteral("MODELO")));
    n.setSerie(c.texto(12, 14, QStringLiteral("SERIE")).trimmed());
    n.setSubSerie(c.texto(15, 15, QStringLiteral("SUB_SERIE")).trimmed());
    n.setDataNota(c.data(16, QStringLiteral("DataEmissao")));
    // A blank entry date and an exit's blank cancelled flag are an older row's missing values,
    // which the books count apart from an empty text: they go back in as Null.
    n.setDataEntrada(c.data(24, QStringLiteral("DataEntrada"), true));
    const QString cancelada = c.texto(32, 32, QStringLiteral("Cancelada"));
    if (cancelada != QLatin1String("0") && cancelada != QLatin1String("1") && cancelada != QLatin1String(" "))
        recusar(QStringLiteral("Cancelada"), QStringLiteral("valor inválido"));
    n.setCancelada(cancelada);
    n.setVaziosComoNulos(true);
    // The writer puts the CFOP as text: a cancelled exit's 0 is "0" and three blanks.
    const qint64 cfop = c.numeroAEsquerda(33, 36, QStringLiteral("CFOP"));
    n.setCFOP(qint32(cfop));
    n.setUFRemetDest(c.texto(37, 38, QStringLiteral("UF_REMET_DEST")));
    // A partner stored without digits is written as blanks.
    n.setCNPJRemetDest(c.digitosOuBrancos(39, 52, QStringLiteral("CNPJ_REMET_DEST")));
    static const QString nomes[] = {
        QStringLiteral("VAL_TOT_NOTA"), QStringLiteral("VAL_BASE_CALCULO"), QStringLiteral("VAL_ICMS_CALC"),
        QStringLiteral("VAL_ISENTAS"), QStringLiteral("VAL_OUTRAS"), QStringLiteral("VAL_ALIQUOTA"),
        QStringLiteral("VAL_BASE_SUBST"), QStringLiteral("VAL_ICMS_SUBST"), QStringLiteral("VAL_DESP_ACESSORIAS"),
        QStringLiteral("VAL_FRETE"), QStringLiteral("VAL_IPI"), QStringLiteral("VAL_IPI_ISENTOS"),
        QStringLiteral("VAL_IPI_OUTROS")};
    // The 13 amounts lie side by side, 15 bytes each: value i spans bytes 53+15i to 67+15i. For
    // example, i = 0 is 53–67 and i = 12 is 233–247, just short of the 251-byte record.
    Moeda v[13];
    for (int i = 0; i < 13; ++i)
        v[i] = c.valor(53 + 15 * i, 67 + 15 * i, nomes[i]);
    n.setVal_Tot_Nota(v[0]);
    n.setVal_Base_Calculo(v[1]);
    n.setVal_ICMS_Calc(v[2]);
    n.setVal_Isentas(v[3]);
    n.setVal_Outras(v[4]);
    n.setVal_aliquota(v[5]);
    n.setVal_Base_Subst(v[6]);
    n.setVal_ICMS_Subst(v[7]);
    n.setVal_Desp_Acessorias(v[8]);
    n.setVal_Frete(v[9]);
    n.setVal_Ipi_pago(v[10]);
    n.setVal_IPI_Isentos(v[11]);
    n.setVal_IPI_Outros(v[12]);

    // Every CFOP the file gives must be one the system knows; a file repeats a handful of CFOPs,
    // so each is looked up once per file.
    if (cfop != 0) {
        auto conhecido = m_cfops.constFind(cfop);
        if (conhecido == m_cfops.cend()) {
            Recordset rs;
            QString erro;
            const bool achou = ModPelk::AbreTabelaSemCaixa(
                QStringLiteral("SELECT CODIGO FROM PELK_CFOP WHERE CODIGO = ?"), rs, {cfop}, &erro);
            if (!erro.isEmpty())
                recusar(QStringLiteral("CFOP"), QStringLiteral("verificação falhou: %1").arg(erro));
            conhecido = m_cfops.insert(cfop, achou);
        }
        if (!*conhecido)
            recusar(QStringLiteral("CFOP"), QStringLiteral("CFOP %1 desconhecido").arg(cfop));
    }

    // The counter counts consecutive N lines with the same number, whether or not they clash. For
    // example, three lines for invoice 10 in series "1" get counts 1, 2 and 3. If the third finds
    // its key already stored, it is saved under series "13". An invoice whose number reappears
    // after another number starts again from 1.
    if (num != m_ultimaNota) {
        m_ultimaNota = num;
        m_sequenciaNota = 1;
    } else {
        ++m_sequenciaNota;
    }
    // A repeated invoice of the file is kept under its series followed by the repeat count.
    if (m_notasVistas.talvez(n) && n.Buscar(1))
        n.setSerie(n.Serie().trimmed() + QString::number(m_sequenciaNota));
    if (!n.Incluir_Dados())
        recusar(QStringLiteral("registro N"), QStringLiteral("nota fiscal não gravada"));
    // Marked only after a successful insert, so talvez can answer for every invoice this run has
    // written.
    m_notasVistas.marcar(n);
}

void Importacao::notaTransporte(const Campos &c)
{
    PELK_Notas_Transporte t;
    chaveEm(t, m_chave);
    t.setNum_Nota(qint32(c.numero(3, 9, QStringLiteral("NUM_NOTA"))));
    t.setModelo(c.texto(10, 11, QStringLiteral("MODELO")));
    t.setSerie(c.texto(12, 14, QStringLiteral("SERIE")).trimmed());
    t.setSubSerie(c.texto(15, 15, QStringLiteral("SUB_SERIE")).trimmed());
    t.setDataNota(c.data(16, QStringLiteral("DATA_EMISSAO")));
    const qint64 cfop = c.numeroAEsquerda(24, 27, QStringLiteral("CFOP"));
    t.setCFOP(qint32(cfop));
    t.setUFRemetDest(c.texto(28, 29, QStringLiteral("UF_DESTINATARIO")));
    t.setCNPJRemetDest(c.texto(30, 43, QStringLiteral("CNPJ_DESTINATARIO")));
    const Moeda frete = c.valor(44, 58, QStringLiteral("FRETE"));
    // The freight code comes as an amount field holding a whole number from 0 to 9. For example,
    // 3,00 is 300 cents, which gives code 3; 3,50 or a negative value is refused.
    if (frete.centavos() % 100 != 0 || frete.negativo() || frete.centavos() / 100 > 9)
        recusar(QStringLiteral("FRETE"), QStringLiteral("código de frete inválido"));
    t.setFrete(qint16(frete.centavos() / 100));
    // numero refuses the line if the flag is not a number.
    t.setCancelada(qint16(c.numero(59, 59, QStringLiteral("Cancelada"))));
    t.setVal_Tot_Nota(c.valor(61, 75, QStringLiteral("VAL_TOT_NOTA")));
    t.setVal_Base_Calculo(c.valor(76, 90, QStringLiteral("VAL_BASE_CALCULO")));
    t.setVal_ICMS_Calc(c.valor(91, 105, QStringLiteral("VAL_ICMS_CALC")));
    t.setVal_Isentas(c.valor(106, 120, QStringLiteral("VAL_ISENTAS")));
    t.setVal_Outras(c.valor(121, 135, QStringLiteral("VAL_OUTRAS")));
    // The thousands digit of the CFOP gives the operation. 1102 gives 1 (entry), 5102 gives 2
    // (exit), and a CFOP of 0 gives 1.
    t.setTipoOperacao(cfop / 1000 < 4 ? 1 : 2);
    // Unlike repeated invoices, a transport note whose full key is already stored refuses the line
    // instead of being renamed.
    if (t.Buscar(m_chave, t.Num_Nota(), t.Modelo(), t.Serie(), t.SubSerie(), t.UFRemetDest(), t.CNPJRemetDest(), 1))
        recusar(QStringLiteral("registro C"), QStringLiteral("nota de transporte repetida"));
    if (!t.Incluir_Dados())
        recusar(QStringLiteral("registro C"), QStringLiteral("nota de transporte não gravada"));
}

void Importacao::serieD(const Campos &c)
{
    PELK_SerieD s;
    chaveEm(s, m_chave);
    s.setModelo(c.texto(2, 3, QStringLiteral("MODELO")));
    s.setSerie(c.texto(4, 5, QStringLiteral("SERIE")).trimmed());
    s.setSubSerie(c.texto(6, 7, QStringLiteral("SUB_SERIE")).trimmed());
    s.setDataEmissao(c.data(8, QStringLiteral("DataEmissao")));
    s.setNumInicio(c.digitos(16, 22, QStringLiteral("NumInicio")));
    s.setNumFim(c.digitos(23, 29, QStringLiteral("NumFim")));
    s.setValContabil(c.valor(30, 44, QStringLiteral("Val_Contabil")));
    s.setValBaseCalculo(c.valor(45, 59, QStringLiteral("VAL_BASE_CALCULO")));
    s.setValICMSRetido(c.valor(60, 74, QStringLiteral("VAL_ICMSRetido")));
    s.setValIsentas(c.valor(75, 89, QStringLiteral("VAL_ISENTAS")));
    s.setValOutras(c.valor(90, 104, QStringLiteral("VAL_Outras")));
    s.setValAliquota(c.valor(105, 119, QStringLiteral("VAL_ALIQUOTA")));
    // Older layouts have no cancelled flag: position 120 is already the check value there.
    s.setCancelada(m_versao >= 129 ? qint16(c.numero(120, 120, QStringLiteral("Cancelada"))) : qint16(0));
    // The key is model, series, sub-series, issue date and the first and last numbers; a second
    // line with the same key refuses the file.
    if (s.Buscar(m_chave, s.Modelo(), s.Serie(), s.SubSerie(), s.DataEmissao(), s.NumInicio(), s.NumFim(), 1))
        recusar(QStringLiteral("registro T"), QStringLiteral("série D repetida"));
    if (!s.Incluir_Dados())
        recusar(QStringLiteral("registro T"), QStringLiteral("série D não gravada"));
}

void Importacao::servico(const Campos &c)
{
    PELK_Servicos s;
    chaveEm(s, m_chave);
    s.setTipoServ(c.digitos(2, 6, QStringLiteral("Cod_Serv")));
    s.setMunicipio(c.digitos(7, 12, QStringLiteral("Cod_Munic")));
    // A counterpart without digits is written as blanks.
    s.setCPF_CNPJ(c.digitosOuBrancos(13, 30, QStringLiteral("CPFCNPJ")));
    s.setTotalEntradas(c.valor(31, 45, QStringLiteral("Val_Entrada"), true));
    s.setTotalSaidas(c.valor(46, 60, QStringLiteral("Val_Saida"), true));
    // Only the service type and municipality make the key, so two P lines that differ only in
    // counterpart are refused as a repeat.
    if (s.Buscar(m_chave, s.TipoServ(), s.Municipio(), 1))
        recusar(QStringLiteral("registro P"), QStringLiteral("operação repetida"));
    // Gravar is used here, where the other records use Incluir_Dados.
    if (!s.Gravar())
        recusar(QStringLiteral("registro P"), QStringLiteral("operação não gravada"));
}

void Importacao::ecfDia(const Campos &c)
{
    PELK_ECF e;
    chaveEm(e, m_chave);
    e.setNumECF(c.digitos(2, 6, QStringLiteral("NUMECF")));
    // A reading without its serial is written as blanks; the day is found by number and date.
    const QString serie = c.texto(7, 26, QStringLiteral("SERIEECF"));
    // An all-blank serial is stored as a null QString rather than as twenty spaces.
    e.setNumSerie(serie.trimmed().isEmpty() ? QString() : serie);
    e.setDataEmissao(c.data(27, QStringLiteral("DATAEMISSAO")));
    e.setModeloDoc(c.texto(35, 36, QStringLiteral("MODELODOC")));
    e.setCOO_Inicio(c.digitos(37, 43, QStringLiteral("COOINICIAL")));
    e.setCOO_Final(c.digitos(44, 50, QStringLiteral("COOFINAL")));
    // A reading without its Z counter is written as blanks.
    e.setNumCRZ(c.digitosOuBrancos(51, 55, QStringLiteral("NUMCRZ")));
    // The four amounts are stored as padrao() text, not as Moeda.
    e.setGTInicial(c.valor(56, 70, QStringLiteral("GTINICIODIA")).padrao());
    e.setGTFinal(c.valor(71, 85, QStringLiteral("GTFIMDIA")).padrao());
    e.setVendaBruta(c.valor(86, 100, QStringLiteral("VENDABRUTA")).padrao());
    e.setICMSSaldo(c.valor(101, 115, QStringLiteral("ICMSACUM")).padrao());
    // The day's key is the ECF number, serial and date, so a second E line for the same day
    // refuses the file.
    if (e.Buscar(m_chave, e.NumECF(), e.NumSerie(), e.DataEmissao(), 1))
        recusar(QStringLiteral("registro E"), QStringLiteral("leitura repetida"));
    if (!e.Incluir_Dados())
        recusar(QStringLiteral("registro E"), QStringLiteral("leitura não gravada"));
    // The day's situation lines are not cleared here: in a new declaration any that exist came
    // from D lines of this same file placed before their E line.
}

void Importacao::ecfSituacao(const Campos &c)
{
    PELK_ECF e;
    chaveEm(e, m_chave);
    e.setNumECF(c.digitos(2, 6, QStringLiteral("NUMECF")));
    e.setDataEmissao(c.data(7, QStringLiteral("DATAEMISSAO")));
    QString situacao = c.texto(15, 24, QStringLiteral("SITUACAO")).trimmed();
    if (situacao == QLatin1String("ISS"))
        situacao = QStringLiteral("PREF");
    // Any code made only of digits from 100 to 3000 is accepted as well as the listed ones. The
    // ISS to PREF change above happens before this check. The list is compared without regard to
    // case.
    static const QStringList aceitas = QStringLiteral("0400,0700,1200,1700,2500,3000,DESC,ISS,PREF,CANC,I,F,N")
                                           .split(QLatin1Char(','));
    const bool numerica = soDigitos(situacao) && situacao.toInt() >= 100 && situacao.toInt() <= 3000;
    if (!numerica && !aceitas.contains(situacao, Qt::CaseInsensitive))
        recusar(QStringLiteral("SITUACAO"), QStringLiteral("situação tributária inválida"));
    e.setSituacao(situacao);
    e.setValAcum(c.valor(25, 39, QStringLiteral("VALIMPOSTO")).padrao());
    e.setSaldo(c.valor(40, 54, QStringLiteral("ICMSDEBITO")).padrao());
    if (!e.Gravar_Situacao_Tributaria())
        recusar(QStringLiteral("registro D"), QStringLiteral("situação tributária não gravada"));
}

void Importacao::item(const Campos &c)
{
    PELK_Item i;
    chaveEm(i, m_chave);
    const qint64 num = c.numero(2, 6, QStringLiteral("Num_Item"));
    i.setItem_Decl(double(num));
    i.setValor_Item(c.valor(7, 21, QStringLiteral("Val_Item"), true));
    const QString numTexto = QString::number(num);
    const bool ok = i.Buscar_Valor_Item(m_chave, numTexto, 1)
        ? i.Alterar_Valor_Item(m_chave, numTexto)
        : i.Gravar_Item();
    if (!ok)
        recusar(QStringLiteral("registro I"), QStringLiteral("item não gravado"));
}

// Requires exactly one row inserted. A constraint failure is reported as a repeated record, and
// any other failure with the database's error text.
void gravarAnexo(const QString &sql, const QVariantList &valores, char letra)
{
    const ModPelk::ResultadoComando r = ModPelk::ExecutarComando(sql, valores);
    if (!r.ok || r.linhas != 1)
        recusar(QStringLiteral("registro %1").arg(QLatin1Char(letra)),
                r.restricao ? QStringLiteral("registro repetido") : QStringLiteral("não gravado: %1").arg(r.erro));
}

void Importacao::anexoSerieD(const Campos &c)
{
    // The key fields come from the A record, stored as numbers; the dates go in ISO form and the
    // amounts as doubles. The order of the values must match the column list of the INSERT below.
    const QVariantList v = {
        m_ie.toLongLong(), m_periodo.toInt(), m_tipo.toInt(),
        c.texto(2, 3, QStringLiteral("MODELO")), c.texto(4, 5, QStringLiteral("SERIE")).trimmed(),
        c.texto(6, 7, QStringLiteral("SUB_SERIE")).trimmed(),
        dataIso(c.data(8, QStringLiteral("DataEmissao"))),
        double(c.numero(16, 22, QStringLiteral("NumeroNF"))),
        c.valor(23, 37, QStringLiteral("Val_Contabil")).paraDouble(),
        c.valor(38, 52, QStringLiteral("VAL_BASE_CALCULO")).paraDouble(),
        c.valor(53, 67, QStringLiteral("VAL_ICMSRetido")).paraDouble(),
        c.valor(68, 82, QStringLiteral("VAL_ISENTAS")).paraDouble(),
        c.valor(83, 97, QStringLiteral("VAL_Outras")).paraDouble(),
        double(c.numero(98, 111, QStringLiteral("CPFCNPJ"))),
    };
    gravarAnexo(QStringLiteral("INSERT INTO PELK_SerieD_Detalhe (IE, Periodo, Tipo, Modelo, Serie, Sub_Serie,"
                               " DataEmissao, NumeroNF, Val_Contabil, Val_Base_Calculo, Val_ICMSRetido, Val_Isentas,"
                               " Val_Outras, CPFCNPJ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                v, 'R');
}

void Importacao::anexoEcf(const Campos &c)
{
    const QString serie = c.texto(2, 21, QStringLiteral("NFabricacao")).trimmed();
    if (serie.isEmpty())
        recusar(QStringLiteral("NFabricacao"), QStringLiteral("vazio"));
    // Obs (byte 130) is listed before CPFCNPJ (bytes 116–129) to follow the INSERT's column order,
    // not the line's byte order.
    const QVariantList v = {
        m_ie.toLongLong(), m_periodo.toInt(), m_tipo.toInt(), serie,
        double(c.numero(22, 30, QStringLiteral("CCFDocumento"))),
        double(c.numero(31, 39, QStringLiteral("COODocumento"))),
        dataIso(c.data(40, QStringLiteral("DataEmissao"))),
        c.valor(48, 61, QStringLiteral("ValorBruto")).paraDouble(),
        c.valor(62, 75, QStringLiteral("ValorLiquido")).paraDouble(),
        c.valor(76, 89, QStringLiteral("ValorICMS")).paraDouble(),
        c.valor(90, 102, QStringLiteral("ValorDesconto")).paraDouble(),
        c.valor(103, 115, QStringLiteral("ValorAcrescimo")).paraDouble(),
        int(c.numero(130, 130, QStringLiteral("Obs"))),
        double(c.numero(116, 129, QStringLiteral("CPFCNPJ"))),
    };
    gravarAnexo(QStringLiteral("INSERT INTO PELK_ECF_Detalhe (IE, Periodo, Tipo, NFabricacao, CCFDocumento,"
                               " COODocumento, DataEmissao, ValorBruto, ValorLiquido, ValorICMS, ValorDesconto,"
                               " ValorAcrescimo, Obs, CPFCNPJ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                v, 'X');
}

// An empty line is passed over. A and S are handled before the document check because they set up
// the declaration that every other record needs.
void Importacao::linha(const QByteArray &b)
{
    if (b.isEmpty())
        return;
    const Campos c(b);
    const char letra = b.at(0);
    switch (letra) {
    case 'A':
        // An A line of 33 bytes or more is read; a shorter one is refused by the length check,
        // which then reports its actual size.
        if (b.size() < 33)
            exigirComprimento(b, {33});
        cabecalho(c);
        return;
    case 'S':
        // Both accepted lengths are passed on, so contribuinte can tell whether the CNAE is
        // present.
        exigirComprimento(b, {166, 173});
        contribuinte(c, b.size());
        return;
    case 'N': case 'C': case 'T': case 'P': case 'E': case 'D': case 'I': case 'R': case 'X':
        break;
    default:
        return;   // the trailer and anything unknown are passed over (they still count)
    }
    // Every document letter needs A and S first. The switch below then checks each record's fixed
    // length before reading its fields.
    exigirDeclaracao(letra);
    switch (letra) {
    case 'N': exigirComprimento(b, {251}); notaFiscal(c); break;
    case 'C': exigirComprimento(b, {139}); notaTransporte(c); break;
    // Since version 129 the T record has one more byte, the cancelled flag (see serieD).
    case 'T': exigirComprimento(b, {m_versao >= 129 ? 124 : 123}); serieD(c); break;
    case 'P': exigirComprimento(b, {64}); servico(c); break;
    case 'E': exigirComprimento(b, {119}); ecfDia(c); break;
    case 'D': exigirComprimento(b, {58}); ecfSituacao(c); break;
    case 'I': exigirComprimento(b, {25}); item(c); break;
    case 'R': exigirComprimento(b, {115}); anexoSerieD(c); break;
    case 'X': exigirComprimento(b, {134}); anexoEcf(c); break;
    default: break;
    }
}

// Builds the three steps that percorrerArquivo calls and returns its result. m_linha goes by
// reference, so both the refusal and the end check report the line reached.
Resultado Importacao::executar()
{
    EtapasImportacao etapas;
    // Each non-empty line passes through linha; a Recusa raised there ends up in the recusada
    // step.
    etapas.linha = [this](const QByteArray &b) { linha(b); };
    etapas.recusada = [this](const Recusa &recusa) {
        Resultado r;
        r.fim = FimImportacao::FalhaLinha;
        r.linha = m_linha;
        r.campo = recusa.campo;
        // The declaration that exists is told in a warning of its own, before the line's failure.
        if (recusa.jaExiste)
            r.aviso = Mensagem{MsgJaExiste, QString(), Icone::Exclamacao};
        r.mensagem = msgFalhaLinha(m_linha) + QLatin1Char('\r')
            + QStringLiteral("Campo %1: %2").arg(recusa.campo, recusa.motivo);
        return r;
    };
    // When both A and S were read, there is nothing to report (nullopt). Otherwise the result
    // names A if the header never came, or S if only the taxpayer was missing.
    etapas.aoFim = [this]() -> std::optional<Resultado> {
        if (m_temCabecalho && m_temContribuinte)
            return std::nullopt;
        Resultado r;
        r.fim = FimImportacao::FalhaLinha;
        r.linha = m_linha;
        r.campo = m_temCabecalho ? QStringLiteral("registro S") : QStringLiteral("registro A");
        r.mensagem = msgFalhaLinha(m_linha) + QLatin1Char('\r')
            + QStringLiteral("Campo %1: ausente no arquivo").arg(r.campo);
        return r;
    };
    return percorrerArquivo(m_arq, m_progresso, m_linha, etapas);
}

}  // namespace

// abrirArquivo returns a result when the file cannot be used (for example when it is empty), and
// that result is returned without reading anything.
Resultado importarArquivoDeclaracao(const QString &caminho, const Progresso &progresso)
{
    QFile arquivo(caminho);
    if (std::optional<Resultado> fim = abrirArquivo(arquivo, textosArquivo()))
        return *fim;
    Importacao importacao(arquivo, progresso);
    return importacao.executar();
}

}  // namespace pelk::importacao
