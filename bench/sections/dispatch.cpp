// What a message costs on its way to the list box's own procedure, sent from outside in
// batches, the four lists taking turns batch by batch: the plain list box; the same with the
// benchmark's recorder under it; the control (the framework's window procedure finds the
// control's object and its message map, then hands the message on); the control with the
// recorder under it, as in every other section. Wall time: the thread's CPU clock advances
// when the thread waits in the kernel, and a message that never leaves the process gives it
// no occasion to.
#include "sections.h"
#include "../support/clock.h"
#include "../support/output.h"
#include "../support/pump.h"
#include "../variants/host.h"
#include <memory>
#include <string>
#include <vector>

namespace bench
{
    void BenchDispatch()
    {
        struct Subject
        {
            const char* pszName;
            Variant variant;
            bool bRecorders;
        };
        const Subject subjects[] = {
            { "plain", kPlain, false },
            { "plain_recorder", kPlain, true },
            { "control", kControl, false },
            { "control_recorder", kControl, true },
        };
        const int nSubjects = 4;
        std::unique_ptr<Host> hosts[nSubjects];
        for (int i = 0; i < nSubjects; ++i)
            hosts[i].reset(new Host(subjects[i].variant, 50, i, subjects[i].bRecorders));

        // LB_GETITEMRECT is what LBItemFromPt sends for each row; LB_GETTOPINDEX is what the
        // control's own GetTopIndex sends; WM_NULL is answered by nobody on the way.
        struct Message
        {
            const char* pszName;
            UINT nMsg;
        };
        const Message messages[] = { { "lb_getitemrect", LB_GETITEMRECT }, { "lb_gettopindex", LB_GETTOPINDEX }, { "wm_null", WM_NULL } };
        const int nBatch = 100;
        const int nRounds = 150;
        Row("method", "dispatch", "batch", nBatch);
        Row("method", "dispatch", "batches", nRounds);
        for (const Message& message : messages)
        {
            std::vector<double> wall[nSubjects];
            for (int nRound = -10; nRound < nRounds; ++nRound)
            {
                for (int i = 0; i < nSubjects; ++i)
                {
                    const HWND hList = hosts[i]->hList;
                    RECT rc;
                    const LPARAM lParam = message.nMsg == LB_GETITEMRECT ? reinterpret_cast<LPARAM>(&rc) : 0;
                    const double dWall0 = NowUs();
                    for (int n = 0; n < nBatch; ++n)
                        ::SendMessageA(hList, message.nMsg, 0, lParam);
                    const double dWall1 = NowUs();
                    if (nRound < 0)
                        continue;
                    wall[i].push_back((dWall1 - dWall0) / nBatch);
                }
                Pump();
            }
            for (int i = 0; i < nSubjects; ++i)
            {
                const std::string strSubject = std::string(subjects[i].pszName) + "." + message.pszName;
                RowSample("dispatch", strSubject, "wall_us", wall[i]);
            }
        }
    }
}
