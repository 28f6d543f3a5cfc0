#pragma once
// "Ustawienia" → "Serwer księgi wizyt…": where the company's shared book is. Either
// the server, port, database, user and password, or one address
// (postgresql://user:password@host:port/database); the address wins when
// both are given. Kept in the system's settings; the password is shown as
// dots and written nowhere else. OK starts the sync with the new server at once.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace varmo {

class MainServices;

class BookServerDialog : public QDialog {
    Q_OBJECT
public:
    explicit BookServerDialog(MainServices& main);

    QLineEdit* Adres = nullptr;       // the one address
    QLineEdit* Serwer = nullptr;
    QLineEdit* Port = nullptr;
    QLineEdit* Baza = nullptr;
    QLineEdit* Uzytkownik = nullptr;
    QLineEdit* Haslo = nullptr;
    QComboBox* Szyfrowanie = nullptr;  // sslmode
    QPushButton* OK = nullptr;
    QPushButton* Anuluj = nullptr;

    void OKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    MainServices& main_;
};

}  // namespace varmo
