// A program of its own that books on the training records, for the tests of several programs at once:
//   records_booker WHERE book N QUESTIONS GOFILE   waits for GOFILE, then books N exercises of QUESTIONS
//                                                  questions each (a learner of its own), trying again
//                                                  while the records are busy
//   records_booker WHERE hang                      starts a new exercise's booking, says "inside" once
//                                                  part of it is written, and waits to be killed
// WHERE is a database folder or a postgresql:// address.
#include <cstdio>

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include "records/core/TrainingDb.h"

using namespace examora::records;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    QString problem;
    const auto where = Location::parse(args.at(1), &problem);
    if (!where) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 2;
    }
    TrainingDb db(*where);
    db.setBusyQuestion([] { return true; });
    if (const auto created = db.createMissingTables(); !created) {
        std::fprintf(stderr, "%s\n", qPrintable(created.error().message));
        return 1;
    }
    if (args.at(2) == QLatin1String("book") && args.size() == 6) {
        const int n = args.at(3).toInt();
        QList<qint64> questions;
        for (int q = 1; q <= args.at(4).toInt(); ++q)
            questions.append(q);
        while (!QFileInfo::exists(args.at(5)))
            QThread::msleep(2);
        const auto learner =
            db.findOrCreateName(QStringLiteral("Booker,%1").arg(app.applicationPid()), QStringLiteral("Race.qze"));
        if (!learner) {
            std::fprintf(stderr, "%s\n", qPrintable(learner.error().message));
            return 1;
        }
        for (int i = 0; i < n; ++i) {
            const auto exercise = db.newExercise(learner->NameNr, questions);
            if (!exercise) {
                std::fprintf(stderr, "%s\n", qPrintable(exercise.error().message));
                return 1;
            }
            std::printf("%lld\n", exercise->DatNr);
        }
        return 0;
    }
    if (args.at(2) == QLatin1String("hang")) {
        const auto learner = db.findOrCreateName(QStringLiteral("Hanging,1"), QStringLiteral("Race.qze"));
        if (!learner)
            return 1;
        db.runBooking([&](Booking &b) {
            const auto datNr = b.allocateId(Counter::DatID, 1);
            const auto last = datNr ? b.allocateId(Counter::SplStandID, 3) : std::nullopt;
            if (!last ||
                !b.exec(QStringLiteral("INSERT INTO Dat (DatNr, NameNr, Datum, Score, Zeit, A, F, fertig) "
                                       "VALUES (?, ?, '2024-01-01 08:00:00', 0, 0, 0, 0, 0)"),
                        {*datNr, learner->NameNr}) ||
                !b.exec(QStringLiteral("INSERT INTO SplStand (SpielStandNr, DatNr, FrageNo, FrZeit, falsch, notsolved) "
                                       "VALUES (?, ?, 1, 0, 0, 1)"),
                        {*last - 2, *datNr}))
                return false;
            std::printf("inside\n");
            std::fflush(stdout);
            QThread::sleep(120);
            return false;
        });
        return 1;
    }
    return 2;
}
