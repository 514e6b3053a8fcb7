/* A stand-in for a mail program's Simple MAPI DLL: logs what MAPISendMailW receives, as UTF-8 lines, to the file
 * named by FAKE_MAPI_LOG and returns the code FAKE_MAPI_CODE holds. Wine's own MAPI says yes and drops the
 * attachment, so the helper is tested against this one. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include "MapiUnicode.h"

static void logText(FILE* log, const char* key, const wchar_t* text)
{
    char utf8[4096];
    int size = WideCharToMultiByte(CP_UTF8, 0, text ? text : L"(null)", -1, utf8, sizeof utf8, NULL, NULL);
    fprintf(log, "%s=%s\n", key, size > 0 ? utf8 : "(too long)");
}

__declspec(dllexport) ULONG WINAPI
    MAPISendMailW(ULONG_PTR session, ULONG_PTR uiParam, MapiMessageW* message, ULONG flags, ULONG reserved)
{
    (void)session, (void)uiParam, (void)reserved;
    const wchar_t* logName = _wgetenv(L"FAKE_MAPI_LOG");
    FILE* log = logName ? _wfopen(logName, L"wb") : NULL;
    if (log) {
        fprintf(log, "flags=%lu\n", flags);
        logText(log, "subject", message->lpszSubject);
        logText(log, "body", message->lpszNoteText);
        for (ULONG i = 0; i < message->nRecipCount; ++i) {
            fprintf(log, "class=%lu\n", message->lpRecips[i].ulRecipClass);
            logText(log, "name", message->lpRecips[i].lpszName);
            logText(log, "address", message->lpRecips[i].lpszAddress);
        }
        for (ULONG i = 0; i < message->nFileCount; ++i) {
            logText(log, "path", message->lpFiles[i].lpszPathName);
            logText(log, "file", message->lpFiles[i].lpszFileName);
        }
        fclose(log);
    }
    const wchar_t* code = _wgetenv(L"FAKE_MAPI_CODE");
    return code ? (ULONG)_wtoi(code) : 0;
}
