[playlist]
File1=a.mp3
#EXT-X-KEY:METHOD=AES-128,KEYFORMAT="x#",URI="http://127.0.0.1:2/k"
NumberOfEntries=1
