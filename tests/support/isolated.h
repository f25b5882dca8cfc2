// A test that may crash the process runs in a process of its own: the test program starts itself
// again for that one test and judges it by the exit code, so that a crash fails the test and
// does not end the tests after it. gtest's death tests are not dependable under Wine.
//
//     TEST_F(Fixture, Name)
//     {
//         if (RanInChildProcess())
//             return;
//         ... the test itself, run in the child
//     }
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <string>

namespace testing_support
{
    namespace isolated_detail
    {
        const char* const kVariable = "MARLOWICK_ISOLATED_TEST";

        // In the child: a crash is printed with where it happened, and ends the process with the
        // exception's code, without the debugger Wine would start.
        inline LONG WINAPI ReportCrash(EXCEPTION_POINTERS* pInfo)
        {
            const EXCEPTION_RECORD& record = *pInfo->ExceptionRecord;
            std::printf("\n*** crashed: exception 0x%08lX at %p", static_cast<unsigned long>(record.ExceptionCode),
                        record.ExceptionAddress);
            if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2)
            {
                std::printf(" (%s %p)", record.ExceptionInformation[0] != 0 ? "writing" : "reading",
                            reinterpret_cast<void*>(record.ExceptionInformation[1]));
            }
            std::printf("\n");
            std::fflush(stdout);
            ::TerminateProcess(::GetCurrentProcess(), record.ExceptionCode);
            return EXCEPTION_EXECUTE_HANDLER;
        }
    }

    // In the test program as started: runs the current test in a child process, fails it if the
    // child failed or crashed, and answers true (the caller returns). In the child: false, and
    // the caller runs the test.
    inline bool RanInChildProcess()
    {
        char szFlag[8] = "";
        if (::GetEnvironmentVariableA(isolated_detail::kVariable, szFlag, sizeof(szFlag)) > 0)
        {
            ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
            ::SetUnhandledExceptionFilter(&isolated_detail::ReportCrash);
            return false;
        }
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string strName = std::string(pInfo->test_suite_name()) + "." + pInfo->name();
        char szExe[MAX_PATH] = "";
        ::GetModuleFileNameA(NULL, szExe, MAX_PATH);
        std::string strCommand = std::string("\"") + szExe + "\" --gtest_color=no --gtest_filter=" + strName;
        std::fflush(stdout);
        ::SetEnvironmentVariableA(isolated_detail::kVariable, "1");
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
        si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION pi = {};
        const BOOL bStarted = ::CreateProcessA(NULL, &strCommand[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi);
        ::SetEnvironmentVariableA(isolated_detail::kVariable, NULL);
        EXPECT_TRUE(bStarted) << "could not start " << strCommand;
        if (!bStarted)
            return true;
        // A child that hangs is a failure too; the whole program has five minutes.
        const DWORD dwWait = ::WaitForSingleObject(pi.hProcess, 120000);
        DWORD dwExit = 0;
        if (dwWait != WAIT_OBJECT_0)
        {
            ::TerminateProcess(pi.hProcess, 1);
            ::WaitForSingleObject(pi.hProcess, 5000);
            ADD_FAILURE() << strName << " did not end in its own process within two minutes";
        }
        else
        {
            ::GetExitCodeProcess(pi.hProcess, &dwExit);
            if (dwExit >= 0xC0000000u)
            {
                ADD_FAILURE() << strName << " crashed its process: exception 0x" << std::hex << dwExit;
            }
            else
            {
                EXPECT_EQ(dwExit, 0u) << strName << " failed in its own process (its output is above)";
            }
        }
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        return true;
    }
}
