#pragma once
// What the shell's tests share: a main window on a fresh database, stored taxpayers, and
// reaching the forms' controls by their names.
#include "Contexto.h"
#include "MDIPELK.h"
#include "ModPelk.h"
#include "PelkTeste.h"
#include "Servicos.h"
#include "Shell.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <memory>

namespace apoio {

using namespace pelk;

// One stored taxpayer; columns not given keep the values a registration would write.
struct Contribuinte {
    Contribuinte(QString ie_, QString nome_, QString tipo_ = QStringLiteral("0"))
        : ie(std::move(ie_)), nome(std::move(nome_)), tipo(std::move(tipo_))
    {
    }
    QString ie;
    QString nome;
    QString tipo;
    QString cnpj = QStringLiteral("11222333000181");
    QString komr = QStringLiteral("2");
    QString ecf = QStringLiteral("2");
    QString prestador = QStringLiteral("2");
    QString fecop = QStringLiteral("2");
    QString cnae;
};

inline void inserir(const Contribuinte &c)
{
    const auto t = [](const QString &v) { return ModPelk::SqlTexto(v); };
    teste::executar(QStringLiteral("INSERT INTO PELK_CONTRIBUINTE (IE, [CNPJ/CPF], NOME, DDDFONE, NUMFONE, DDDFAX, "
                                   "NUMFAX, EMAIL, TIPO, ECF, PRESTADOR, KOMR, FecopEspecial, CNAE) VALUES (")
                    + c.ie + QStringLiteral(", ") + t(c.cnpj) + QStringLiteral(", ")
                    + (c.nome.isNull() ? QStringLiteral("NULL") : t(c.nome))
                    + QStringLiteral(", '85', '32221100', '85', '32221101', 'fiscal@acme.com.br', ") + t(c.tipo)
                    + QStringLiteral(", ") + t(c.ecf) + QStringLiteral(", ") + t(c.prestador) + QStringLiteral(", ")
                    + t(c.komr) + QStringLiteral(", ") + t(c.fecop) + QStringLiteral(", ") + t(c.cnae)
                    + QStringLiteral(")"));
}

inline QString coluna(const QString &ie, const QString &col)
{
    return teste::valor(QStringLiteral("SELECT IFNULL([%1], 'null') FROM PELK_CONTRIBUINTE WHERE IE = %2").arg(col, ie));
}

// A fresh database, the shell's own entries, an empty header and the main window shown
// and active (the forms' focus rules need an active window).
class Ambiente {
public:
    Ambiente()
    {
        QVERIFY(m_amb.abrirBancoNovo());
        servicos::limpar();
        shell::registrar();
        Contexto::atual().limpar();
        m_amb.mensagens().limpar();
    }
    ~Ambiente()
    {
        delete m_janela;
        servicos::limpar();
        Contexto::atual().limpar();
    }

    MDIPELK *abrirJanela()
    {
        m_janela = new MDIPELK;
        m_janela->show();
        m_janela->activateWindow();
        if (!QTest::qWaitForWindowActive(m_janela))
            qWarning("main window not active");
        m_janela->MDIForm_Load();
        QCoreApplication::processEvents();
        return m_janela;
    }

    MDIPELK *janela() const { return m_janela; }
    GravadorMensagens &mensagens() { return m_amb.mensagens(); }
    teste::Ambiente &base() { return m_amb; }

private:
    teste::Ambiente m_amb;
    QPointer<MDIPELK> m_janela;
};

template <typename T>
T *achar(QObject *raiz, const char *nome)
{
    T *w = raiz->findChild<T *>(QString::fromLatin1(nome));
    if (!w)
        qWarning("control %s not found", nome);
    return w;
}

// Types a text key by key, as the keyboard would (any character, accented ones included).
inline void digitar(QWidget *w, const QString &texto)
{
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// The child window that holds a form of this name, or nullptr.
inline QMdiSubWindow *subjanela(MDIPELK *j, const char *form)
{
    for (QMdiSubWindow *s : j->area()->subWindowList())
        if (s->widget() && s->widget()->objectName() == QLatin1String(form))
            return s;
    return nullptr;
}

}  // namespace apoio
