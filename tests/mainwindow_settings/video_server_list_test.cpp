// The video-server list and its file.
#include "mainwindow/settings/video_server_list.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(VideoServerList, SaveWritesExactlyTheServersForTheOwnerOnly) {
    TempFolder folder;
    folder.Write("VideoServers.ini",
                 "[Server1]\r\nAlias=a\r\n[Server2]\r\nAlias=b\r\n[Server3]\r\nAlias=c\r\n");
    VIDEOSERVERLIST list;
    list.Load("VideoServers.ini");
    ASSERT_EQ(list.Count(), 3);
    // Deleting index 1 removes "b", so the server that was third moves to index 1 and gets the
    // edits below.
    list.Delete(1);
    list.Delete(7); // outside the list: ignored
    list.Get(1)->Password = "тайна";
    list.Get(1)->VideoType = 1;
    ASSERT_TRUE(list.Save("VideoServers.ini"));

    VIDEOSERVERLIST back;
    back.Load("VideoServers.ini");
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Get(0)->Alias, "a");
    EXPECT_EQ(back.Get(1)->Alias, "c");
    EXPECT_EQ(back.Get(1)->Password, "тайна");
    EXPECT_EQ(back.Get(1)->VideoType, 1);
    // Server3 must be gone from the file. This shows that Save rewrites the whole file instead of
    // updating sections in place.
    EXPECT_EQ(folder.Read("VideoServers.ini").find("[Server3]"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(folder.File("VideoServers.ini").c_str(), &st), 0);
    // The file stores the Password field and is expected to be readable and writable by its owner
    // only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(VideoServerList, MissingFileLeavesTheListAndMakesNoFile) {
    TempFolder folder;
    VIDEOSERVERLIST list;
    list.Add()->Alias = "kept";
    // Loading a missing file is expected to keep the entry added before.
    list.Load("VideoServers.ini");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(folder.Exists("VideoServers.ini"));
}

TEST(VideoServerList, NextAliasIsTheSmallestFreeNumber) {
    EXPECT_EQ(NextVideoServerAlias({}), "Server1");
    EXPECT_EQ(NextVideoServerAlias({"Server1", "Server3"}), "Server2");
    // "server1" does not occupy Server1, so the lowest number, 1, is still free.
    EXPECT_EQ(NextVideoServerAlias({"server1", "Server2"}), "Server1"); // aliases match exactly
}
