#include "Application.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    Application application(argc, argv);
    application.setApplicationName(QStringLiteral("life"));
    TForm1 form;
    form.show();
    application.exec();
    return 0;
}
