[playlist]
File1=http://a.example/1.mp3
Title1=One: two
file2 = /local/2.mp3
Ref3=file:///etc/passwd
NumberOfEntries=3
