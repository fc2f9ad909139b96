#pragma once
// Shared by the report tests: a report run to a PDF file and read back as text, and a small
// table of rows for the data source.
#include "ModPelk.h"
#include "PelkTeste.h"
#include "Relatorio.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace apoio_relatorios {

// The report printed to a PDF in `pasta` and read back with pdftotext -layout; the pages are
// split at the form feeds pdftotext writes. False, with why, when the tool is missing or fails.
inline bool textoPdf(pelk::relatorios::Relatorio &r, const QString &pasta, QStringList &paginas, QString &falha)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty()) {
        falha = QStringLiteral("pdftotext não encontrado: instale o pacote poppler-utils (scripts/setup.sh)");
        return false;
    }
    const QString pdf = QDir(pasta).filePath(QStringLiteral("relatorio.pdf"));
    if (!r.gravarPdf(pdf)) {
        falha = QStringLiteral("o relatório não foi gravado em PDF");
        return false;
    }
    QProcess p;
    p.start(programa, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                       QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        falha = QStringLiteral("pdftotext falhou: ") + QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    QString texto = QString::fromUtf8(p.readAllStandardOutput());
    if (texto.endsWith(QLatin1Char('\f')))
        texto.chop(1);
    paginas = texto.split(QLatin1Char('\f'));
    return true;
}

// A word of the PDF and where it lies: page (0 for the first) and box in twips from the page's
// top-left corner, as pdftotext -bbox reads them.
struct PalavraPdf {
    int pagina = 0;
    QString texto;
    QRectF caixa;
};

// Pages already laid out, printed to a PDF in `pasta` and read back word by word with their boxes.
inline bool palavrasPdf(const pelk::relatorios::DocumentoRelatorio &doc, const QString &pasta,
                        QList<PalavraPdf> &palavras, QString &falha)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty()) {
        falha = QStringLiteral("pdftotext não encontrado: instale o pacote poppler-utils (scripts/setup.sh)");
        return false;
    }
    const QString pdf = QDir(pasta).filePath(QStringLiteral("palavras.pdf"));
    {
        QPdfWriter escritor(pdf);
        escritor.setResolution(600);
        if (!doc.imprimirEm(escritor)) {
            falha = QStringLiteral("o relatório não foi gravado em PDF");
            return false;
        }
    }
    QProcess p;
    p.start(programa, {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        falha = QStringLiteral("pdftotext falhou: ") + QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression marca(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int pagina = -1;
    for (auto it = marca.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        QString t = m.captured(5);
        t.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        // Points (1/72 inch) to twips.
        palavras.append({pagina, t, QRectF(QPointF(m.captured(1).toDouble() * 20, m.captured(2).toDouble() * 20),
                                          QPointF(m.captured(3).toDouble() * 20, m.captured(4).toDouble() * 20))});
    }
    return true;
}

// The report run once, printed to a PDF in `pasta` and read back word by word with their boxes.
inline bool palavrasPdf(pelk::relatorios::Relatorio &r, const QString &pasta, QList<PalavraPdf> &palavras,
                        QString &falha)
{
    return palavrasPdf(r.executar(), pasta, palavras, falha);
}

// Where a drawn text's first line stands on the page: its baseline, in twips.
inline double linhaBase(const pelk::relatorios::ItemDesenho &i)
{
    static const QImage twips = [] {
        QImage img(1, 1, QImage::Format_Mono);
        img.setDotsPerMeterX(qRound(1440 / 0.0254));
        img.setDotsPerMeterY(qRound(1440 / 0.0254));
        return img;
    }();
    return i.caixa.top() + i.recuoTopo + QFontMetricsF(pelk::relatorios::fonteQt(i.fonte), &twips).ascent();
}

// The texts whose lines a horizontal rule of their page runs through (a caption's second line
// under the row's rule, say), as "page: text"; empty when every text stands clear of the rules.
inline QStringList textosSobreRegras(const pelk::relatorios::DocumentoRelatorio &doc)
{
    using pelk::relatorios::ItemDesenho;
    QStringList r;
    for (int pg = 0; pg < doc.paginas.size(); ++pg) {
        const auto &itens = doc.paginas[pg].itens;
        for (const ItemDesenho &t : itens) {
            if (t.tipo != ItemDesenho::Tipo::Texto || t.linhas.isEmpty() || t.texto.trimmed().isEmpty())
                continue;
            const double topo = t.caixa.top() + t.recuoTopo;
            const double base = topo + t.linhas.size() * t.alturaLinha;
            for (const ItemDesenho &l : itens) {
                if (l.tipo != ItemDesenho::Tipo::Linha || l.linha.y1() != l.linha.y2())
                    continue;
                const double y = l.linha.y1();
                const double x1 = qMin(l.linha.x1(), l.linha.x2()), x2 = qMax(l.linha.x1(), l.linha.x2());
                if (y > topo + 2 && y < base - 2 && x1 < t.caixa.right() - 2 && x2 > t.caixa.left() + 2)
                    r << QStringLiteral("página %1: %2 (linhas de %3 a %4, regra em %5)").arg(pg + 1).arg(t.texto).arg(topo).arg(base).arg(y);
            }
        }
    }
    return r;
}

// Run once, every amount the report prints ("1.234,56", "-0,50") is read back from the PDF whole
// and inside the box of the field that prints it (over as many lines as it took); each of
// `esperados` is among them, as often as it is listed. What failed; empty when all holds.
inline QStringList valoresForaDasCaixas(pelk::relatorios::Relatorio &r, const QString &pasta,
                                        const QStringList &esperados)
{
    using pelk::relatorios::ItemDesenho;
    const pelk::relatorios::DocumentoRelatorio doc = r.executar();
    QList<PalavraPdf> palavras;
    QString falha;
    if (!palavrasPdf(doc, pasta, palavras, falha))
        return {falha};
    static const QRegularExpression valor(QStringLiteral("^-?\\d[\\d.]*,\\d\\d$"));
    QStringList falhas, impressos;
    for (int pg = 0; pg < doc.paginas.size(); ++pg)
        for (const ItemDesenho &i : doc.paginas[pg].itens) {
            if (i.tipo != ItemDesenho::Tipo::Texto || !valor.match(i.texto).hasMatch())
                continue;
            // Half a twip per point of slack: what pdftotext reads is rounded.
            const QRectF caixa = i.caixa.adjusted(-5, -40, 5, 40);
            QList<PalavraPdf> dentro;
            for (const PalavraPdf &p : palavras)
                if (p.pagina == pg && i.caixa.adjusted(0, -40, 0, 40).contains(p.caixa.center()))
                    dentro << p;
            std::sort(dentro.begin(), dentro.end(), [](const PalavraPdf &a, const PalavraPdf &b) {
                return qAbs(a.caixa.top() - b.caixa.top()) > 20 ? a.caixa.top() < b.caixa.top() : a.caixa.left() < b.caixa.left();
            });
            QString lido;
            for (const PalavraPdf &p : dentro) {
                lido += p.texto;
                if (p.caixa.left() < caixa.left() || p.caixa.right() > caixa.right())
                    falhas << QStringLiteral("página %1: %2 sai da caixa (%3 a %4 em %5 a %6)")
                                  .arg(pg + 1).arg(p.texto).arg(p.caixa.left()).arg(p.caixa.right())
                                  .arg(i.caixa.left()).arg(i.caixa.right());
            }
            if (lido != i.texto)
                falhas << QStringLiteral("página %1: %2 lido como \"%3\"").arg(pg + 1).arg(i.texto, lido);
            impressos << i.texto;
        }
    for (const QString &e : esperados) {
        if (impressos.removeOne(e))
            continue;
        falhas << QStringLiteral("%1 não impresso").arg(e);
    }
    return falhas;
}

// A page's lines without blanks at the ends, empty ones left out.
inline QStringList linhasPagina(const QString &pagina)
{
    QStringList r;
    for (const QString &l : pagina.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            r << l.trimmed();
    return r;
}

// rel_linhas(grupo, nome, valor): the rows the fixture reports list.
inline void criarTabela()
{
    pelk::teste::executar(QStringLiteral("CREATE TABLE rel_linhas (id INTEGER, grupo TEXT, nome TEXT, valor REAL)"));
}

inline void inserirLinha(int id, const QString &grupo, const QString &nome, const QVariant &valor)
{
    const auto r = ModPelk::ExecutarComando(
        QStringLiteral("INSERT INTO rel_linhas (id, grupo, nome, valor) VALUES (?, ?, ?, ?)"),
        {id, grupo, nome, valor});
    QVERIFY2(r.ok, qPrintable(r.erro));
}

// A taxpayer in the register.
inline void guardarContribuinte(const QString &ie, const QString &documento, const QString &nome)
{
    const auto r = ModPelk::ExecutarComando(
        QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME) VALUES (?, ?, ?)"),
        {ie.toLongLong(), documento, nome});
    QVERIFY2(r.ok, qPrintable(r.erro));
}

// A declaration of regime 1, yet to be assessed (ESTADO '0'); `periodo` as stored ("AAAAMM").
inline void guardarDeclaracao(const QString &ie, const QString &periodo, const QString &tipo)
{
    const auto r = ModPelk::ExecutarComando(
        QStringLiteral("INSERT INTO PELK_DECLARACAO (IE, PERIODO, TIPO_DECLARACAO, ESTADO, REGIME) "
                       "VALUES (?, ?, ?, '0', '1')"),
        {ie.toLongLong(), periodo, tipo});
    QVERIFY2(r.ok, qPrintable(r.erro));
}

// What a test class of one print keeps: a fresh database (abrirBanco() from its
// initTestCase), a folder for the files it prints, the recorder of the messages shown, and new
// reports of type R ready to run.
template <class R>
struct ApoioImpressao {
    std::unique_ptr<pelk::teste::Ambiente> amb;
    QTemporaryDir pasta;

    bool abrirBanco()
    {
        amb = std::make_unique<pelk::teste::Ambiente>();
        return amb->abrirBancoNovo() && pasta.isValid();
    }
    pelk::GravadorMensagens &msgs() { return amb->mensagens(); }
    std::unique_ptr<R> novo()
    {
        auto r = std::make_unique<R>();
        r->inicializar();
        return r;
    }
};

}  // namespace apoio_relatorios

// Fails the test (never skips it) when the PDF cannot be read back.
#define REL_PALAVRAS_PDF(relatorio, pasta, palavras)                                    \
    QList<apoio_relatorios::PalavraPdf> palavras;                                       \
    do {                                                                                \
        QString falha_;                                                                 \
        if (!apoio_relatorios::palavrasPdf((relatorio), (pasta), palavras, falha_))     \
            QFAIL(qPrintable(falha_));                                                  \
    } while (0)

#define REL_PAGINAS_PDF(relatorio, pasta, paginas)                                      \
    QStringList paginas;                                                                \
    do {                                                                                \
        QString falha_;                                                                 \
        if (!apoio_relatorios::textoPdf((relatorio), (pasta), paginas, falha_))         \
            QFAIL(qPrintable(falha_));                                                  \
    } while (0)
