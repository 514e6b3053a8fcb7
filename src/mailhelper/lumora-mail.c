/* lumora-mail: hands one e-mail with one attachment to the user's mail program through Simple MAPI and ends with
 * the MAPI code, so that the window can say how it went. A program of its own, because MAPISendMailW with a dialog
 * blocks until the compose window closes, and because a mail program's MAPI DLL that crashes takes only this
 * process down, not the inquiry the user is writing.
 *
 *   lumora-mail.exe [--to ADDRESS] --subject TEXT --body TEXT --attach FILE
 *
 * Exit codes: the MAPI code (0 prepared, 1 cancelled by the user, 3 login failed, 11 and 12 attachment missing or
 * unreadable, ...); 26 when no mail program is registered or MAPI cannot be loaded; 64 wrong usage. */
#include <windows.h>

#include <wchar.h>

#include "MapiUnicode.h"

typedef ULONG(WINAPI* MapiSendMailW)(ULONG_PTR session, ULONG_PTR uiParam, MapiMessageW* message, ULONG flags,
                                     ULONG reserved);

enum {
    mapiLogonUi = 0x1,
    mapiDialog = 0x8,
    mapiTo = 1,
    mapiNotSupported = 26,
    usageError = 64,
};

/* Windows and Wine show a modal box that waits for OK when MAPI finds no mail program: look first. */
static BOOL hasValue(HKEY root)
{
    DWORD size = 0;
    return RegGetValueW(root, L"Software\\Clients\\Mail", NULL, RRF_RT_REG_SZ, NULL, NULL, &size) == ERROR_SUCCESS &&
           size > sizeof(WCHAR);
}

static BOOL mailProgramRegistered(void)
{
    return hasValue(HKEY_CURRENT_USER) || hasValue(HKEY_LOCAL_MACHINE);
}

int wmain(int argc, wchar_t* argv[])
{
    wchar_t* to = NULL;
    wchar_t* subject = L"";
    wchar_t* body = L"";
    wchar_t* attach = NULL;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (wcscmp(argv[i], L"--to") == 0) {
            to = argv[i + 1];
        } else if (wcscmp(argv[i], L"--subject") == 0) {
            subject = argv[i + 1];
        } else if (wcscmp(argv[i], L"--body") == 0) {
            body = argv[i + 1];
        } else if (wcscmp(argv[i], L"--attach") == 0) {
            attach = argv[i + 1];
        } else {
            return usageError;
        }
    }
    if (argc % 2 == 0 || !attach) {
        return usageError;
    }
    if (!mailProgramRegistered()) {
        return mapiNotSupported;
    }
    /* Only the system's own mapi32, never one that lies beside the program or in the working folder. */
    HMODULE mapi = LoadLibraryExW(L"mapi32.dll", NULL, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!mapi) {
        return mapiNotSupported;
    }
    MapiSendMailW sendMail = (MapiSendMailW)(void (*)(void))GetProcAddress(mapi, "MAPISendMailW");
    if (!sendMail) {
        return mapiNotSupported;
    }

    /* Outlook resolves an address only with its transport in front. */
    wchar_t address[512];
    MapiRecipDescW recipient = {0};
    if (to && *to) {
        if (_snwprintf(address, sizeof address / sizeof *address, L"SMTP:%ls", to) < 0) {
            return usageError;
        }
        address[sizeof address / sizeof *address - 1] = L'\0';
        recipient.ulRecipClass = mapiTo;
        recipient.lpszName = to;
        recipient.lpszAddress = address;
    }
    const wchar_t* slash = wcsrchr(attach, L'\\');
    MapiFileDescW file = {0};
    file.nPosition = (ULONG)-1;
    file.lpszPathName = attach;
    file.lpszFileName = (PWSTR)(slash ? slash + 1 : attach);

    MapiMessageW message = {0};
    message.lpszSubject = subject;
    message.lpszNoteText = body;
    message.nRecipCount = recipient.lpszAddress ? 1 : 0;
    message.lpRecips = recipient.lpszAddress ? &recipient : NULL;
    message.nFileCount = 1;
    message.lpFiles = &file;
    return (int)sendMail(0, 0, &message, mapiLogonUi | mapiDialog, 0);
}
