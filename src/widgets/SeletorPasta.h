#pragma once
// The folder picker the forms that write a file share: a list of the machine's volumes
// (`drvDestino`) and the folder tree of the chosen one (`drtDestino`). It starts at the user's
// home folder and keeps the chosen folder; a volume that cannot be read is refused with the
// system's message and the folder stays where it was.
#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QTreeView;
class QWidget;

namespace pelk {

class SeletorPasta : public QObject {
    Q_OBJECT
public:
    // What the volume list shows after a volume was refused: the one before it, or the one the
    // user picked (the folder stays the previous one either way). The import dialog goes back
    // to the volume before without a box: a card reader without a card is no error there.
    enum class AposRecusa { VoltaUnidade, MantemUnidade, VoltaSemAviso };

    // Creates both controls as children of `pai` (the caller lays them out).
    SeletorPasta(QWidget *pai, AposRecusa aposRecusa, QObject *dono = nullptr);

    QComboBox *unidades() const { return m_unidades; }
    QTreeView *pastas() const { return m_arvore; }

    // The chosen folder in the system's notation ("/" for a volume's root).
    QString pasta() const { return m_pasta; }

    // The list and the tree as the user found them: the volume that holds the home folder, the
    // tree opened down to it and the home folder chosen.
    void iniciar();

    // A volume was picked in the list: the tree moves to its root, or the volume is refused.
    void unidadeEscolhida();
    // The tree's current folder changed.
    void pastaEscolhida();

    // The tree's height for `linhas` folders, frame included.
    int alturaPastas(int linhas) const;

    // The volumes a file may be written to, the one holding the home folder among them.
    static QStringList unidadesDisponiveis();

signals:
    void pastaAlterada(const QString &pasta);

private:
    void definirPasta(const QString &pasta);

    QComboBox *m_unidades = nullptr;
    QTreeView *m_arvore = nullptr;
    QFileSystemModel *m_modelo = nullptr;
    AposRecusa m_aposRecusa;
    QString m_unidadeAtual;
    QString m_pasta;
};

}  // namespace pelk
