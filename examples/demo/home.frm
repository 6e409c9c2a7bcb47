<TITLE VALUE="Demo application">

 <LINK NAME="controls" VALUE="Every control" W="120" URL="!controls.frm"/>

 <LINK NAME="config" VALUE="Configure" W="120" URL="?A"/>
